/*
 * Decides whether the arguments ask for the window and otherwise runs them as a command, turning
 * its result into an exit code. Both entry points build their parser with the same set-up, so they
 * agree on what counts as an option. A command passes through the option checks first, then a
 * chain that matches its name and argument count together. Failures travel up as exceptions and
 * become one line on stderr.
 */
#include "app/CommandLine.h"

#include "app/AddIsbnCommand.h"
#include "app/FillInCommand.h"
#include "app/LibraryCommands.h"
#include "exchange/BookImport.h"
#include "exchange/ExchangeError.h"
#include "library/LibraryLocation.h"
#include "platform/db/DatabaseException.h"
#include "platform/files/OutputError.h"
#include "windows/ProgramInfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {

// The exit codes scripts see. Wrong usage is kept apart from failure, so a mistyped command can be
// told from one that ran and did not succeed.
constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int WrongUsage = 2;

// Option names; their help texts are set up with the parser.
const QString LibraryOption = QStringLiteral("library");
const QString SkipDuplicatesOption = QStringLiteral("skip-duplicates");
const QString AddDuplicatesOption = QStringLiteral("add-duplicates");
const QString DryRunOption = QStringLiteral("dry-run");
const QString ShelfOption = QStringLiteral("shelf");
const QString HelpOption = QStringLiteral("help");
const QString VersionOption = QStringLiteral("version");
const QString OverdueOption = QStringLiteral("overdue");
const QString CoversOnlyOption = QStringLiteral("covers-only");

// Sets up a parser without parsing anything. The command list in the description is plain text: a
// command added to RunCommand must be added here by hand, and to the positional argument's text
// below.
void SetUp(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Without a command, opens the window on the library.\n\nCommands:\n"
        "  import FILE [--skip-duplicates|--add-duplicates] [--dry-run] [--shelf NAME]...\n"
        "                                                add the books of a CSV or library file\n"
        "  add-isbn ISBN... [--dry-run]                  look books up by their ISBN and add those found\n"
        "  fill-in [--covers-only] [--dry-run]           fill in the books' empty details and missing\n"
        "                                                covers from their ISBN\n"
        "  export FILE.csv|FILE.xlsx|FILE.pdf            write every book to a file\n"
        "  backup FILE                                   write a copy of the library\n"
        "  list [SEARCH TEXT]                            print the books the search finds\n"
        "  loans [--overdue]                             print the books lent out, overdue first\n"
        "  stats                                         print the totals and the books per value of\n"
        "                                                each column\n"
        "  check                                         check the library file\n"
        "  init                                          make an empty library file, or set up a "
        "library\n"
        "                                                on a PostgreSQL server"));
    // Entries ending in a value name (PATH, NAME) take a value; the others are plain switches. The
    // parser accepts each option with every command, so RunCommand has to refuse the wrong
    // pairings.
    parser.addOptions({
        {LibraryOption,
         QStringLiteral("The library file to work on (default: Tomekeep/Tomekeep.sqlite in the Documents folder); "
                        "or a server's postgresql://user@host:port/database address, its password in ~/.pgpass or "
                        "PGPASSWORD."),
         QStringLiteral("PATH")},
        {SkipDuplicatesOption,
         QStringLiteral("import: leave out books that look like books already held, or like an earlier row of the "
                        "file (the default, as in the window).")},
        {AddDuplicatesOption, QStringLiteral("import: add those books all the same.")},
        {DryRunOption, QStringLiteral("import, add-isbn, fill-in: tell what would happen, change nothing.")},
        {CoversOnlyOption, QStringLiteral("fill-in: add the missing covers, leave the details as they are.")},
        {ShelfOption,
         QStringLiteral("import: take the books of this Goodreads shelf; repeat it for several. Without it, every "
                        "shelf but to-read, the books wished for."),
         QStringLiteral("NAME")},
        {OverdueOption, QStringLiteral("loans: print only the loans overdue.")},
        {{QStringLiteral("h"), HelpOption}, QStringLiteral("Show this help.")},
        {{QStringLiteral("v"), VersionOption}, QStringLiteral("Show the version.")},
    });
    // This serves the help text only: the parser does not check the number or the names of
    // positional arguments.
    parser.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("import, add-isbn, fill-in, export, backup, list, loans, stats, check or init."),
        QStringLiteral("[command]"));
}

void Print(FILE* stream, const QString& text)
{
    std::fputs(text.toUtf8().constData(), stream);
}

// Qt's usage line names the program as it was started, folders and all.
QString HelpText(const QCommandLineParser& parser)
{
    // For a program started as /opt/bin/Tomekeep, "Usage: /opt/bin/Tomekeep [options]" has the
    // path after the first 7 characters replaced by the product name. A help text that begins
    // otherwise is left as it is.
    QString help = parser.helpText();
    const QString usage = QStringLiteral("Usage: ");
    const QString started = QCoreApplication::arguments().value(0);
    if (!started.isEmpty() && help.startsWith(usage + started))
        help.replace(usage.size(), started.size(), ProgramInfo::ProductName);
    return help;
}

// Answers the exit code, so that a caller can print the problem and leave in one statement.
int Refuse(const QString& problem)
{
    Print(stderr, QStringLiteral("Tomekeep: %1 (see Tomekeep --help)\n").arg(problem));
    return WrongUsage;
}

// The command (the first positional argument) is followed by exactly
// `count` arguments.
bool TakesArguments(const QStringList& positional, int count)
{
    return positional.size() == count + 1;
}

// Only --add-duplicates changes how duplicates are handled: with neither option given they are
// skipped, and --skip-duplicates merely says so aloud. RunCommand has refused the two together
// before this is called.
ImportOptions ImportOptionsOf(const QCommandLineParser& parser)
{
    ImportOptions options;
    options.SkipDuplicates = !parser.isSet(AddDuplicatesOption);
    options.DryRun = parser.isSet(DryRunOption);
    // Without --shelf the default of ImportOptions stands; assigning the empty list of values
    // would overwrite it.
    if (parser.isSet(ShelfOption))
        options.Shelves = parser.values(ShelfOption);
    return options;
}

// Checks the options before any command starts, so a refused command line has touched no library.
// Exceptions from the commands are left to RunCommandLine.
int RunCommand(const QCommandLineParser& parser)
{
    const QStringList positional = parser.positionalArguments();
    // Empty when no command was given, for instance with --dry-run alone; it then matches no name
    // and ends in a refusal.
    const QString command = positional.value(0);
    const LibraryAddress library = parser.isSet(LibraryOption) ? LibraryAddress::Parse(parser.value(LibraryOption))
                                                               : LibraryAddress::OfFile(DataFile());
    const bool importOptions =
        parser.isSet(SkipDuplicatesOption) || parser.isSet(AddDuplicatesOption) || parser.isSet(ShelfOption);
    if (importOptions && command != QStringLiteral("import"))
        return Refuse(QStringLiteral("--skip-duplicates, --add-duplicates and --shelf belong to import."));
    const QStringList dryRunCommands{QStringLiteral("import"), QStringLiteral("add-isbn"), QStringLiteral("fill-in")};
    if (parser.isSet(DryRunOption) && !dryRunCommands.contains(command))
        return Refuse(QStringLiteral("--dry-run belongs to import, add-isbn and fill-in."));
    if (parser.isSet(CoversOnlyOption) && command != QStringLiteral("fill-in"))
        return Refuse(QStringLiteral("--covers-only belongs to fill-in."));
    if (parser.isSet(OverdueOption) && command != QStringLiteral("loans"))
        return Refuse(QStringLiteral("--overdue belongs to loans."));
    // Only import gets this far with either option, as the first check has turned the other
    // commands away.
    if (parser.isSet(SkipDuplicatesOption) && parser.isSet(AddDuplicatesOption))
        return Refuse(QStringLiteral("--skip-duplicates and --add-duplicates ask for opposite things."));
    // A wrong argument count makes a branch fail just as a wrong name does, so "backup" without a
    // file and "stats extra" both reach the refusal at the end. The list command takes any number
    // of words and joins them: "list war peace" searches for "war peace", and "list" alone passes
    // an empty text.
    if (command == QStringLiteral("import") && TakesArguments(positional, 1))
        LibraryCommands::Import(library, positional.at(1), ImportOptionsOf(parser));
    else if (command == QStringLiteral("add-isbn") && positional.size() > 1)
        return AddIsbns(library, positional.mid(1), parser.isSet(DryRunOption)) ? Done : Failed;
    else if (command == QStringLiteral("fill-in") && TakesArguments(positional, 0))
        return FillInLibrary(library, parser.isSet(CoversOnlyOption), parser.isSet(DryRunOption)) ? Done : Failed;
    else if (command == QStringLiteral("export") && TakesArguments(positional, 1))
        LibraryCommands::Export(library, positional.at(1));
    else if (command == QStringLiteral("backup") && TakesArguments(positional, 1))
        LibraryCommands::Backup(library, positional.at(1));
    else if (command == QStringLiteral("list"))
        LibraryCommands::List(library, positional.mid(1).join(u' '));
    else if (command == QStringLiteral("loans") && TakesArguments(positional, 0))
        LibraryCommands::ListLoans(library, parser.isSet(OverdueOption));
    else if (command == QStringLiteral("stats") && TakesArguments(positional, 0))
        LibraryCommands::Stats(library);
    else if (command == QStringLiteral("check") && TakesArguments(positional, 0))
        LibraryCommands::Check(library);
    else if (command == QStringLiteral("init") && TakesArguments(positional, 0))
        LibraryCommands::Init(library);
    else
        return Refuse(QStringLiteral("\"%1\" is not a command or lacks its arguments.").arg(positional.join(u' ')));
    // Reached by the commands that return nothing and report failure by throwing. The two look-up
    // commands answer a bool instead, since some ISBNs can fail while the rest succeed, and have
    // returned above.
    return Done;
}

// Database and file errors may span several lines; simplified() also trims the ends and folds runs
// of white space, so "disk\n  full" is printed as "disk full".
int Fail(QString reason)
{
    reason.replace(u'\n', u' ');
    Print(stderr, QStringLiteral("Tomekeep: %1\n").arg(reason.simplified()));
    return Failed;
}

} // namespace

bool WantsWindow(const QStringList& arguments, QString& library)
{
    QCommandLineParser parser;
    SetUp(parser);
    // A parse error is not reported here: the answer false sends the arguments to RunCommandLine,
    // which parses them again and prints the error.
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty())
        return false;
    if (!parser.optionNames().isEmpty() && parser.optionNames() != QStringList{LibraryOption})
        return false;
    library = parser.value(LibraryOption);
    return true;
}

// Help comes before version and both before the command, so "import --help" prints the help and
// imports nothing.
int RunCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    SetUp(parser);
    // parse() is used rather than process(), which would print its own message and exit the
    // program on an error; this way the exit code stays with the caller.
    if (!parser.parse(arguments))
        return Refuse(parser.errorText());
    if (parser.isSet(HelpOption)) {
        Print(stdout, HelpText(parser));
        return Done;
    }
    if (parser.isSet(VersionOption)) {
        Print(stdout, QStringLiteral("%1 %2\n").arg(ProgramInfo::ProductName, ProgramInfo::ShortVersionText()));
        return Done;
    }
    // These four types are the failures a command is expected to meet, and each gives exit code 1.
    // An exception of another type passes on to the caller.
    try {
        return RunCommand(parser);
    } catch (const LibraryCommands::CommandFailed& failure) {
        return Fail(failure.Reason);
    } catch (const DatabaseException& error) {
        return Fail(error.Message());
    } catch (const ExchangeError& error) {
        return Fail(error.Message());
    } catch (const OutputError& error) {
        return Fail(error.Message());
    }
}
