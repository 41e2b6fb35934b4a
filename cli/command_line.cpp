/*
 * Turns a table of commands into usage text, help, a bash completion script and the dispatch of a
 * call. RunProgram answers help, --version and --bash-completion first, then finds the command,
 * has ParseCommandLine sort the arguments into operands, flags and values by the command's own
 * options, and hands the result to the command's run function. The queries of TCommandLine assert
 * that the name asked for is in that command's table, so a handler and its table row have to
 * change together. An empty status from run and an EUsageError both end in the command's help and
 * exit status 2.
 */
#include "command_line.h"

#include "assertion.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr std::size_t kSummaryColumn = 25;
const std::vector<std::string> kHelpWords = {"help", "-h", "--help"};
constexpr const char* kVersionWord = "--version";
constexpr const char* kCompletionWord = "--bash-completion";
// As POSIX utilities take it: the arguments after it are operands, even those that start with a dash.
constexpr const char* kEndOfOptions = "--";

bool IsHelp(const std::string& argument)
{
    return std::find(kHelpWords.begin(), kHelpWords.end(), argument) != kHelpWords.end();
}

// "  NAME ARGUMENTS" and the lines of `text` beside it, starting on the next line when the first
// does not leave room.
void Entry(std::ostream& out, const std::string& head, const char* text)
{
    std::istringstream lines(text);
    std::string line;
    bool first = true;
    out << head;
    // A head of up to 24 characters shares its line with the text and keeps at least one space; at
    // 25 the text starts on the next line. "  --strict" has 10, so 15 spaces follow.
    if (head.size() + 1 > kSummaryColumn)
        out << "\n" << std::string(kSummaryColumn, ' ');
    else
        out << std::string(kSummaryColumn - head.size(), ' ');
    // The line break comes with each line written, so a text needs at least one line, or the next
    // entry would run on behind this head.
    while (std::getline(lines, line)) {
        if (!first)
            out << std::string(kSummaryColumn, ' ');
        out << line << "\n";
        first = false;
    }
}

void Forms(std::ostream& out, const TCliCommand& command)
{
    for (const TUsageForm& form : command.forms)
        Entry(out, std::string("  ") + command.name + " " + form.arguments, form.summary);
}

void Options(std::ostream& out, const TCliCommand& command)
{
    if (command.options.empty())
        return;
    out << "  Options of " << command.name << ":\n";
    for (const TCliOption& option : command.options)
        Entry(out, std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : ""),
              option.help);
}

std::string Words(const std::vector<const char*>& words)
{
    std::string joined;
    for (const char* word : words)
        joined += (joined.empty() ? "" : " ") + std::string(word);
    return joined;
}

}  // namespace

// True only for options without a value; one that takes a value is not entered in flags_, so Given
// or Value has to be asked about it.
bool TCommandLine::Flag(const char* name) const
{
    TOVRIN_ASSERT(std::find(known_.begin(), known_.end(), name) != known_.end(), "a flag of the command's table");
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

std::vector<std::string> TCommandLine::Values(const char* name) const
{
    TOVRIN_ASSERT(std::find(known_.begin(), known_.end(), name) != known_.end(), "an option of the command's table");
    std::vector<std::string> values;
    for (const auto& [option, value] : values_)
        if (option == name)
            values.push_back(value);
    return values;
}

// Needed beside Values, because a list option with nothing after it leaves no pair in values_:
// with --dark as the last argument Values is empty and Given is true.
bool TCommandLine::Given(const char* name) const
{
    TOVRIN_ASSERT(std::find(known_.begin(), known_.end(), name) != known_.end(), "an option of the command's table");
    return std::find(given_.begin(), given_.end(), name) != given_.end();
}

std::optional<std::string> TCommandLine::Value(const char* name) const
{
    TOVRIN_ASSERT(std::find(known_.begin(), known_.end(), name) != known_.end(), "an option of the command's table");
    // The first value wins when an option is repeated: "--scale 2 --scale 3" gives 2.
    for (const auto& [option, value] : values_)
        if (option == name)
            return value;
    return std::nullopt;
}

TCommandLine ParseCommandLine(const TCliCommand& command, const std::vector<std::string>& arguments)
{
    TCommandLine line;
    // Filled before the parse, so that asking for an option the user left out still passes the
    // assertions.
    for (const TCliOption& option : command.options)
        line.known_.push_back(option.name);
    const auto find = [&](const std::string& argument) {
        return std::find_if(command.options.begin(), command.options.end(),
                            [&](const TCliOption& known) { return argument == known.name; });
    };
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        // Tested before the options, and it ends the loop: in "info -- --help" the operand is
        // --help.
        if (argument == kEndOfOptions) {
            line.operands.insert(line.operands.end(), arguments.begin() + std::ptrdiff_t(at) + 1, arguments.end());
            break;
        }
        const auto option = find(argument);
        if (option != command.options.end())
            line.given_.push_back(argument);
        // Words the table does not know become operands, dash or not, which is what lets - through
        // as a file name.
        if (option == command.options.end()) {
            line.operands.push_back(argument);
        } else if (option->list) {
            // The list case stands before the value case because a list option may have a value
            // text too and would then take just one argument. Only known options and -- end it: in
            // "--dark a.png b.png --strict c.png" the values are a.png and b.png, and c.png is an
            // operand.
            while (at + 1 < arguments.size() && arguments[at + 1] != kEndOfOptions &&
                   find(arguments[at + 1]) == command.options.end())
                line.values_.emplace_back(argument, arguments[++at]);
        } else if (!option->value) {
            line.flags_.push_back(argument);
        } else {
            if (at + 1 >= arguments.size())
                throw EUsageError(argument + " wants a value");
            // The next argument is taken whatever it is, even -- or the name of an option.
            // `argument` refers to the element, not to the index, so ++at in the same call leaves
            // it alone.
            line.values_.emplace_back(argument, arguments[++at]);
        }
    }
    return line;
}

std::string UsageText(const TCliProgram& program)
{
    std::ostringstream out;
    out << "Usage: " << program.name << " COMMAND ARGUMENTS\n\n";
    for (const TCliCommand& command : program.commands)
        Forms(out, command);
    out << "\n" << program.notes << "\n";
    for (const TCliCommand& command : program.commands)
        Options(out, command);
    out << "\n";
    Entry(out, "  help, -h, --help", "show this text; COMMAND --help shows the command's own");
    Entry(out, std::string("  ") + kVersionWord, "show the version");
    Entry(out, std::string("  ") + kCompletionWord, "write the bash completion script");
    Entry(out, std::string("  ") + kEndOfOptions, "end of the options: the names after it may start with -");
    return out.str();
}

std::string CommandHelp(const TCliProgram& program, const TCliCommand& command)
{
    std::ostringstream out;
    for (const TUsageForm& form : command.forms)
        out << "Usage: " << program.name << " " << command.name << " " << form.arguments << "\n";
    out << "\n";
    Forms(out, command);
    if (!command.options.empty())
        out << "\n";
    Options(out, command);
    return out.str();
}

std::string BashCompletion(const TCliProgram& program)
{
    // Dashes become underscores: tovrin-skin gives _tovrin_skin.
    const std::string function = "_" + [&] {
        std::string name = program.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    }();
    std::vector<const char*> first;
    for (const TCliCommand& command : program.commands)
        first.push_back(command.name);
    for (const std::string& word : kHelpWords)
        if (word != "-h")
            first.push_back(word.c_str());
    first.push_back(kVersionWord);

    std::ostringstream out;
    out << "# bash completion for " << program.name << ", as `" << program.name << " " << kCompletionWord
        << "` writes it\n";
    out << function << "()\n{\n"
        << "    local current=${COMP_WORDS[COMP_CWORD]}\n"
        << "    local previous=${COMP_WORDS[COMP_CWORD-1]}\n"
        << "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
        << "        mapfile -t COMPREPLY < <(compgen -W \"" << Words(first) << "\" -- \"$current\")\n"
        << "        return\n"
        << "    fi\n"
        << "    local options=\"\" words=\"\" takes=\"\" folder=\"\"\n"
        << "    case ${COMP_WORDS[1]} in\n";
    for (const TCliCommand& command : program.commands) {
        std::vector<const char*> names;
        std::vector<const char*> valued;
        for (const TCliOption& option : command.options) {
            names.push_back(option.name);
            // An option whose value is a file is kept out of `takes`, so the script goes on to
            // offer files after it; after the others, such as --matte, it offers their words or
            // nothing.
            if (option.value && !option.valueIsFile)
                valued.push_back(option.name);
        }
        names.push_back("--help");
        out << "        " << command.name << ")\n"
            << "            options=\"" << Words(names) << "\"\n";
        // The spaces at both ends let the script match the previous word as a whole: with takes="
        // --matte --threshold ", --matte is found and --mat is not.
        if (!valued.empty())
            out << "            takes=\" " << Words(valued) << " \"\n";
        for (const TCliOption& option : command.options)
            if (!option.words.empty())
                out << "            [ \"$previous\" = " << option.name << " ] && words=\"" << Words(option.words)
                    << "\"\n";
        // COMP_WORDS counts from the program: 0 is tovrin-skin, 1 the command, 2 the first word
        // after it, so folders are offered from word 3 on.
        if (command.operands == TOperandKind::FilesThenFolder)
            out << "            [ \"$COMP_CWORD\" -ge 3 ] && folder=yes\n";
        out << "            ;;\n";
    }
    // After the end of the options every word is a name, whatever it starts with.
    out << "    esac\n"
        << "    local word ended=\"\"\n"
        << "    for word in \"${COMP_WORDS[@]:2:COMP_CWORD-2}\"; do\n"
        << "        [ \"$word\" = " << kEndOfOptions << " ] && ended=yes\n"
        << "    done\n"
        << "    [ -n \"$ended\" ] && words=\"\" takes=\"\"\n"
        << "    if [ -n \"$words\" ]; then\n"
        << "        mapfile -t COMPREPLY < <(compgen -W \"$words\" -- \"$current\")\n"
        << "    elif [[ $takes == *\" $previous \"* ]]; then\n"
        << "        return\n"
        << "    elif [[ -z $ended && $current == -* ]]; then\n"
        << "        mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$current\")\n"
        << "    elif [ -n \"$folder\" ]; then\n"
        << "        mapfile -t COMPREPLY < <(compgen -d -- \"$current\")\n"
        << "    else\n"
        << "        mapfile -t COMPREPLY < <(compgen -f -- \"$current\")\n"
        << "    fi\n"
        << "}\n"
        << "complete -o filenames -F " << function << " " << program.name << "\n";
    return out.str();
}

const TCliCommand* FindCommand(const TCliProgram& program, const std::string& name)
{
    for (const TCliCommand& command : program.commands)
        if (name == command.name)
            return &command;
    return nullptr;
}

int RunProgram(const TCliProgram& program, const std::vector<std::string>& arguments, std::ostream& out,
               std::ostream& errors)
{
    const std::string usage = UsageText(program);
    if (arguments.empty()) {
        errors << usage;
        return 2;
    }
    const std::string& name = arguments[0];
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    // A help word counts only when it stands alone; with more behind it, it is looked up as a
    // command name.
    if (rest.empty() && IsHelp(name)) {
        out << usage;
        return 0;
    }
    if (rest.empty() && name == kVersionWord) {
        out << program.version << "\n";
        return 0;
    }
    if (rest.empty() && name == kCompletionWord) {
        out << BashCompletion(program);
        return 0;
    }
    const TCliCommand* command = FindCommand(program, name);
    if (!command) {
        errors << program.name << ": unknown command '" << name << "'\n" << usage;
        return 2;
    }
    // A single help word asks for help even where a file could stand, so a file named help is
    // given as "info -- help", which makes two arguments here.
    if (rest.size() == 1 && IsHelp(rest[0])) {
        out << CommandHelp(program, *command);
        return 0;
    }
    try {
        // The condition tests whether a status came back, not its value, so a status of 0 returns
        // here and only an empty one goes on to the help.
        if (const std::optional<int> status = command->run(ParseCommandLine(*command, rest)))
            return *status;
    } catch (const EUsageError& error) {
        errors << program.name << ": " << error.what() << "\n" << CommandHelp(program, *command);
        return 2;
    }
    errors << CommandHelp(program, *command);
    return 2;
}
