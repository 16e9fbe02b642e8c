// cvtool's command line: --help, --version, every wrong command line, and
// the manual's synopsis held to the usage.
#include <cstddef>
#include <string>
#include <vector>

#include "tests/cvtool/cvtool_harness.h"
#include "tests/support/temp_dir.h"

namespace cvtool_e2e {
namespace {

// Runs cvtool as a separate process and checks its exit status, standard output and standard error
// for good and wrong command lines. The fixture joins CvtoolRun, which owns the temporary folder
// and starts the program, to Google Test's Test, so each test has a folder of its own. One test
// also holds the manual page to the program: synopsis_lines() turns the roff source into plain
// lines with the help of roff_arguments(), and shape() brings these and the lines of the live help
// text to a common form before they are compared.
class CommandLineTest : public CvtoolRun, public testing::Test {};

// Both requests end with status 0 and leave standard error empty. The help has to begin with
// kUsage, the same constant that the test of wrong command lines expects on standard error, so a
// change of the usage is made there once; the longer text behind it is spelled out here and
// compared to the last byte, line breaks included.
TEST_F(CommandLineTest, VersionAndHelp) {
  const auto version = cvtool({"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.out, "cvtool 2.50 (reads both layouts)\n");
  EXPECT_EQ(version.err, "");

  const auto help = cvtool({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.out,
            kUsage +
                "\n"
                "Looks into the files of the Corvane utilities, in the 32-bit and the 16-bit\n"
                "layout alike.\n"
                "\n"
                "  show       every field of Corvane.Prm, Mail.Sys or a compiled language\n"
                "             file, with its offset and its meaning; --json for scripts\n"
                "  diff       the fields that differ between two files of one kind and layout;\n"
                "             --json for scripts\n"
                "  decompile  the language source of a compiled language file, on standard\n"
                "             output or in SOURCE; both compilers turn it back into the\n"
                "             same bytes\n"
                "  check      every line of a configuration or a language source that the\n"
                "             programs would take differently from what was meant, and what\n"
                "             the converter would lack to finish; --all also names every\n"
                "             line the converter passes over; with --reference, every\n"
                "             message of a translation whose printf directives, line end or\n"
                "             number differ from the reference's, and the faults of its\n"
                "             source; --untranslated also names each message whose\n"
                "             text is the reference's, as a note;\n"
                "             with no file, the Corvane.Evt and Corvane.Cfg that the converter\n"
                "             would read here, and whether the Corvane.Prm and Mail.Sys there\n"
                "             are what it would write now; -q leaves out the lines that say\n"
                "             all is well; --print shows the records it would write, as show\n"
                "             does, and the host folder of each directory;\n"
                "             SEVERITY (error, warning or note) is the least\n"
                "             that gives exit status 1, by default warning;\n"
                "             FORMAT is text (the default), gcc (file:line:column:,\n"
                "             for editors), json or sarif\n"
                "  merge      the translation brought up to the reference: its messages in the\n"
                "             reference's order, each translated one as written, each one the\n"
                "             reference gained taken from it and marked as new, each one it no\n"
                "             longer has kept in a comment, the count set; written on standard\n"
                "             output or in SOURCE, which may be the translation itself\n"
                "\n"
                "Exit status: 0 all well, 1 something found (a difference, a finding that is\n"
                "no note, a file no source gives), 2 a wrong command line or a file that\n"
                "cannot be read or fits no layout.\n");
  EXPECT_EQ(help.err, "");
}

// The arguments of a roff request line: blanks separate them, double
// quotes hold blanks in one.
std::vector<std::string> roff_arguments(const std::string& line) {
  std::vector<std::string> arguments;
  std::string argument;
  bool quoted = false;
  // Tells an argument that has begun from none at all, which an empty `argument` cannot do: a pair
  // of quotes with nothing between them yields an empty argument, while a second blank in a row,
  // or one at the end of the line, yields none.
  bool open = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      open = true;
    } else if (c == ' ' && !quoted) {
      if (open) arguments.push_back(argument);
      argument.clear();
      open = false;
    } else {
      argument += c;
      open = true;
    }
  }
  // No blank follows the last argument, so it is still pending when the loop ends.
  if (open) arguments.push_back(argument);
  for (std::string& each : arguments) {
    // After the erase, `at` is the index of the character behind the backslash, and ++at steps
    // over it, so the backslash that "\e" leaves is not taken for a new escape. For "\-\-json" the
    // erase at 0 leaves "-\-json", the search goes on from 1, and the result is "--json".
    for (std::size_t at = 0; (at = each.find('\\', at)) != std::string::npos; ++at) {
      each.erase(at, 1);  // "\-" is '-', "\e" a backslash
      if (each[at] == 'e') each[at] = '\\';
    }
  }
  return arguments;
}

// The SYNOPSIS of a manual page as plain lines: ".B a b" joins its
// arguments with blanks, ".RB a b" and the other font pairs without, ".br"
// ends a line.
std::vector<std::string> synopsis_lines(const std::string& page) {
  // One empty line is there from the start, so that lines.back() is valid for the first request;
  // each ".br" adds another, and six of them make seven lines.
  std::vector<std::string> lines(1);
  const std::size_t start = page.find(".SH SYNOPSIS\n");
  // This is the newline that ends the section's last line, so once that line is read `at` is end +
  // 1 and the loop stops. The loop counts on another section to follow the synopsis.
  const std::size_t end = page.find("\n.SH ", start + 1);
  std::size_t at = page.find('\n', start) + 1;
  while (at < end) {
    const std::size_t line_end = page.find('\n', at);
    const std::string line = page.substr(at, line_end - at);
    at = line_end + 1;
    if (line == ".br") {
      lines.emplace_back();
      continue;
    }
    const std::size_t blank = line.find(' ');
    const std::string request = line.substr(0, blank);
    const std::vector<std::string> arguments = roff_arguments(line.substr(blank + 1));
    std::string text;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      // A single font such as ".B" is two characters long with its dot, a pair such as ".RB"
      // three. So ".B cvtool show" gives "cvtool show", and ".RB [ \-\-json ]" gives "[--json]".
      if (i > 0 && request.size() == 2) text += ' ';
      text += arguments[i];
    }
    // Requests on separate source lines run on with one blank between them. None is put at the
    // start of a line, where shape() would count an empty first word and so shift the program and
    // the verb by one.
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += text;
  }
  return lines;
}

// A usage line with every file and value name as "X": what the manual and
// the usage must agree on, while each names the files in its own way.
std::string shape(const std::string& line) {
  std::string shaped;
  // Counts options and "|" too. The first two words, the program and the verb, stay as they are;
  // from the third on, a word that is neither an option nor "|" becomes X.
  std::size_t words = 0;
  for (std::size_t at = 0; at < line.size();) {
    std::size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    std::string word = line.substr(at, end - at);
    at = end + 1;
    // Brackets come off before the word is judged and go back around the result: "[-o" is still
    // seen as an option, and "[FILE...]" becomes "[X...]".
    std::string before, after;
    while (!word.empty() && word.front() == '[') before += '[', word.erase(0, 1);
    while (!word.empty() && word.back() == ']') after += ']', word.pop_back();
    // Dots set apart as a word of their own are appended without a blank and are not counted, so
    // "file ..." and "FILE..." both end up as "X...".
    if (word == "...") {
      shaped += "...";
      continue;
    }
    // "--fail-on=SEVERITY": the value, too, is named in each its own way.
    const std::size_t equals = word.find('=');
    if (word[0] == '-' && equals != std::string::npos) word = word.substr(0, equals + 1) + "X";
    if (words++ >= 2 && word[0] != '-' && word != "|") {
      // The dots are kept because they say that several files may be given; without them "FILE"
      // and "FILE..." would count as the same.
      const bool more = word.size() > 3 && word.compare(word.size() - 3, 3, "...") == 0;
      word = more ? "X..." : "X";
    }
    shaped += (shaped.empty() ? "" : " ") + before + word + after;
  }
  return shaped;
}

TEST_F(CommandLineTest, TheManualsSynopsisGivesTheOptionsOfTheUsage) {
  const std::vector<std::string> manual =
      synopsis_lines(test_support::read_file(CVTOOL_MANUAL_PAGE));
  std::vector<std::string> usage;
  // The usage is taken from the running program rather than from kUsage, so the manual is held to
  // what cvtool really prints.
  const std::string usage_text = cvtool({"--help"}).out;
  // The usage ends at the first empty line of the help. Seven characters come off each line:
  // "Usage: " from the first one, blanks of the same width from the others.
  for (std::size_t at = 0; at < usage_text.size() && usage_text[at] != '\n';) {
    const std::size_t end = usage_text.find('\n', at);
    usage.push_back(usage_text.substr(at + 7, end - at - 7));  // after "Usage: "
    at = end + 1;
  }
  // This has to stop the test on a mismatch, since the loop below indexes both lists with one
  // counter.
  ASSERT_EQ(manual.size(), usage.size());
  for (std::size_t i = 0; i < usage.size(); ++i) {
    EXPECT_EQ(shape(manual[i]), shape(usage[i])) << manual[i] << "\n" << usage[i];
  }
  // The shapes keep what they are meant to keep.
  EXPECT_EQ(shape("cvtool check [--16] --reference REFERENCE TRANSLATION..."),
            "cvtool check [--16] --reference X X...");
  EXPECT_EQ(shape("cvtool decompile language-file [-o source]"), "cvtool decompile X [-o X]");
  EXPECT_EQ(shape("cvtool check [--config | --language] file ..."),
            "cvtool check [--config | --language] X...");
  EXPECT_EQ(shape("cvtool check [--fail-on=error|warning|note] file ..."),
            "cvtool check [--fail-on=X] X...");
}

TEST_F(CommandLineTest, AWrongCommandLineNamesTheProblemAndShowsTheUsage) {
  const struct {
    std::vector<std::string> arguments;
    // The text between "cvtool: " and the line end. Once the verb is known, the problem begins
    // with it, as in "show: no file named".
    std::string problem;
  } cases[] = {
      {{}, "no verb given"},
      {{"dump", "x"}, "unknown verb dump"},
      {{"show"}, "show: no file named"},
      {{"show", "--yaml", "x"}, "show: unknown option --yaml"},
      {{"diff", "a"}, "diff: two files are compared"},
      {{"diff", "a", "b", "c"}, "diff: two files are compared"},
      {{"diff", "-q", "a", "b"}, "diff: unknown option -q"},
      {{"decompile"}, "decompile: one compiled language file is read"},
      {{"decompile", "a", "b"}, "decompile: one compiled language file is read"},
      {{"decompile", "a", "-o"}, "decompile: -o needs a file name"},
      {{"decompile", "a", "-o", "b", "-o", "c"}, "decompile: -o given twice"},
      {{"decompile", "--json", "a"}, "decompile: unknown option --json"},
      {{"show", "--16", "a"}, "show: unknown option --16"},
      {{"diff", "--reference", "a", "b"}, "diff: unknown option --reference"},
      // decompile's -o is one edit from check's -q.
      {{"check", "-o", "a"}, "check: unknown option -o; did you mean -q?"},
      {{"merge", "a"}, "merge: the reference is named with --reference REFERENCE"},
      {{"merge", "--reference", "a"}, "merge: one translation is merged"},
      {{"merge", "--reference", "a", "b", "c"}, "merge: one translation is merged"},
      {{"merge", "--statistics", "--reference", "a", "b"}, "merge: unknown option --statistics"},
      {{"merge", "--reference", "a", "b", "-o"}, "merge: -o needs a file name"},
      // One edit away from a verb, a request or an option of the verb:
      // a letter swapped, dropped, added or replaced.
      {{"shwo", "x"}, "unknown verb shwo; did you mean show?"},
      {{"--verison"}, "unknown verb --verison; did you mean --version?"},
      {{"dif", "a", "b"}, "unknown verb dif; did you mean diff?"},
      {{"--helpp"}, "unknown verb --helpp; did you mean --help?"},
      {{"chuck", "a"}, "unknown verb chuck; did you mean check?"},
      {{"check", "--al", "a"}, "check: unknown option --al; did you mean --all?"},
      {{"show", "--jsno", "a"}, "show: unknown option --jsno; did you mean --json?"},
      {{"check", "--refrence", "a", "b"},
       "check: unknown option --refrence; did you mean --reference?"},
      // A verb or option is taken in its own letter case alone.
      {{"Check", "a"}, "unknown verb Check; did you mean check?"},
      {{"SHOW", "a"}, "unknown verb SHOW; did you mean show?"},
      {{"decompile", "a", "-O", "b"}, "decompile: unknown option -O; did you mean -o?"},
      // A value of a few words, after "=" or as the next argument.
      {{"check", "--fail-on=fatal", "a"},
       "check: --fail-on takes error, warning or note, not 'fatal'"},
      {{"check", "--fail-on", "Error", "a"},
       "check: --fail-on takes error, warning or note, not 'Error'"},
      {{"check", "--fail-on=", "a"}, "check: --fail-on takes error, warning or note, not ''"},
      {{"check", "a", "--fail-on"}, "check: --fail-on needs a value: error, warning or note"},
      {{"check", "--fail-on=note", "--fail-on=error", "a"}, "check: --fail-on given twice"},
      {{"check", "--all=yes", "a"}, "check: --all takes no value"},
      {{"check", "--fail-of=error", "a"},
       "check: unknown option --fail-of; did you mean --fail-on?"},
      {{"show", "--fail-on=error", "a"}, "show: unknown option --fail-on"},
      {{"check", "--format=xml", "a"}, "check: --format takes text, gcc, json or sarif, not 'xml'"},
      {{"check", "--format=json", "--statistics", "--reference", "a", "b"},
       "check: --statistics does not go with --format=json"},
      {{"check", "--format", "sarif", "--statistics", "--reference", "a", "b"},
       "check: --statistics does not go with --format=sarif"},
      // Two edits away, or an option of another verb: no guess.
      {{"shoow2", "x"}, "unknown verb shoow2"},
      {{"show", "--all", "a"}, "show: unknown option --all"},
  };
  for (const auto& c : cases) {
    const auto result = cvtool(c.arguments);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    // The whole text is compared, so a guess too many fails as surely as a missing one: for "show
    // --all a", a mere search for "unknown option --all" would also succeed with a suggestion
    // behind it.
    EXPECT_EQ(result.err, "cvtool: " + c.problem + "\n" + kUsage);
  }
}

// "--" ends the options, so a file may be named like one.
TEST_F(CommandLineTest, DoubleDashEndsTheOptions) {
  // The file has to exist under the option's name before cvtool runs; an empty source is enough
  // for the compiler to write one.
  compile(LANGCOMPP_PATH, "", "--json");
  const auto result = cvtool({"show", "--", "--json"});
  EXPECT_EQ(result.exit_status, 0);
  // Searching backwards from position 0 can match at the start alone, so this asks whether the
  // output begins with the text. The heading names "--json" as the file shown, which proves that
  // it was not taken as the option.
  EXPECT_EQ(result.out.rfind("--json: compiled language file", 0), 0u) << result.out;
}

}  // namespace
}  // namespace cvtool_e2e
