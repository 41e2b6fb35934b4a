#pragma once

// A program's commands as one table, from which its usage text, each command's help, the
// dispatch and the bash completion are all made, so that none of them can name a command or an
// option that the others do not.

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// A call that cannot be run: its message goes before the usage, with exit status 2.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TCliOption {
    const char* name;  // "--matte"
    const char* value;  // what follows it ("RRGGBB"), nullptr for a flag
    const char* help;  // lines joined by '\n'
    std::vector<const char*> words = {};  // the values completion offers, none for any
    bool valueIsFile = false;  // completion offers files for its value
    bool list = false;  // its values are the arguments after it, up to the next option or "--"
};

// A way to call a command: its operands and what it does with them.
struct TUsageForm {
    const char* arguments;  // "IN OUT", "--source SOURCE.png ICON..."
    const char* summary;  // lines joined by '\n'
};

// A command's operands and options as given, the options taken out by the names its table has,
// wherever they stood.
class TCommandLine {
public:
    std::vector<std::string> operands;

    bool Flag(const char* name) const;
    std::optional<std::string> Value(const char* name) const;
    // Every value given to the option, in order; whether it was given at all.
    std::vector<std::string> Values(const char* name) const;
    bool Given(const char* name) const;

private:
    friend TCommandLine ParseCommandLine(const struct TCliCommand& command, const std::vector<std::string>& arguments);
    std::vector<std::string> flags_;
    std::vector<std::pair<std::string, std::string>> values_;
    std::vector<std::string> given_;
    std::vector<std::string> known_;
};

// What operands a command takes for completion: files, or a folder last.
enum class TOperandKind { Files, FilesThenFolder };

struct TCliCommand {
    const char* name;
    std::vector<TUsageForm> forms;
    std::vector<TCliOption> options;
    // Runs the command and returns its exit status; nothing when the operands fit no form.
    std::function<std::optional<int>(const TCommandLine&)> run;
    TOperandKind operands = TOperandKind::Files;
};

struct TCliProgram {
    const char* name;
    const char* version;
    std::vector<TCliCommand> commands;
    const char* notes;  // said after the commands, lines joined by '\n'
};

// Runs the command the arguments name, or answers help (help, -h, --help; COMMAND --help) and
// --version, and --bash-completion with the completion script. A call that fits no command is a
// usage error: exit status 2 with the usage on `errors`. What a command raises goes to the caller.
int RunProgram(const TCliProgram& program, const std::vector<std::string>& arguments, std::ostream& out,
               std::ostream& errors);

// Takes the command's options out of `arguments`, up to "--", after which every argument is an
// operand; a value option without its value raises EUsageError ("--matte wants a value").
TCommandLine ParseCommandLine(const TCliCommand& command, const std::vector<std::string>& arguments);

// "Usage: NAME COMMAND ARGUMENTS", every form of every command, then their options.
std::string UsageText(const TCliProgram& program);
// "Usage: NAME COMMAND ARGUMENTS" for each of the command's forms, then its options.
std::string CommandHelp(const TCliProgram& program, const TCliCommand& command);
// A bash completion script for the program: the commands first, then each one's options, the
// words its options take, and files.
std::string BashCompletion(const TCliProgram& program);

const TCliCommand* FindCommand(const TCliProgram& program, const std::string& name);
