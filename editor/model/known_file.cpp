#include "model/known_file.h"

TKnownFile TKnownFile::Seen(const std::string& name)
{
    if (name.empty())
        return {};
    return {name, ReadFileIdentity(PathFromUtf8(name))};
}

bool TKnownFile::ChangedSince() const
{
    if (name.empty() || !identity)
        return false;
    const std::optional<TFileIdentity> now = ReadFileIdentity(PathFromUtf8(name));
    return now && *now != *identity;
}
