#pragma once

#include "errors.h"

#include <exception>
#include <string>

// An error about one file the user chose. The error box shows the error's own text as its message
// and, beneath it, the file's name and the reader's detail.
class EFileProblem : public EImageError {
public:
    EFileProblem(const std::string& fileName, const EImageError& error, std::exception_ptr original)
        : EImageError(error), fileName_(fileName), original_(std::move(original))
    {
    }

    // UTF-8, as chosen.
    const std::string& FileName() const { return fileName_; }
    // A sentence the box adds beneath the detail: what to do instead.
    const std::string& Advice() const { return advice_; }
    void SetAdvice(const std::string& advice) { advice_ = advice; }

    // Whether the error about the file was of this kind, for the commands that answer one kind.
    template <typename TError> bool Was() const
    {
        try {
            std::rethrow_exception(original_);
        } catch (const TError&) {
            return true;
        } catch (...) {
            return false;
        }
    }

private:
    std::string fileName_;
    std::string advice_;
    std::exception_ptr original_;
};

// Runs `step`, which reads `fileName`, so that what it raises names the file.
template <typename TStep> auto NamingFile(const std::string& fileName, TStep step)
{
    try {
        return step();
    } catch (const EFileProblem&) {
        throw;
    } catch (const EImageError& error) {
        throw EFileProblem(fileName, error, std::current_exception());
    }
}
