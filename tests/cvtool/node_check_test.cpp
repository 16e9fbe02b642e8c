// cvtool check with no file: the files the converter would read in the
// folder it is run in, found by the converter's own folder rules.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/cvtool/cvtool_harness.h"
#include "tests/support/windows_programs.h"

namespace cvtool_e2e {
namespace {

const std::string kNode =
    "System Harbour\nSysop Ann Example\nAddress 2:280/1\nNetMail Mail\\Netmail\n"
    "NetFile Mail\\Files\nHold Mail\\Hold\nAdress 2:280/2\n";

std::string mistyped(const std::string& file, int line) {
  return file + ":" + std::to_string(line) +
         ": warning: 'Adress' is not a keyword the converter reads, but looks like the keyword "
         "'Address' mistyped; line passed over [CV110]\n";
}

TEST(NodeCheckTest, ChecksTheFilesTheConverterWouldReadHere) {
  // On Windows the variable's name and the folders' names are found in any
  // letter case by the system itself, whatever the build.
  SKIP_UNLESS_POSIX_PROGRAMS("letter case of CORVANE and of the node's folder");
  struct Build {
    std::vector<std::string> arguments;
    bool environment_name_ignores_case;
  };
  const Build builds[] = {{{"check"}, true}, {{"check", "--16"}, false}};
  const struct {
    const char* what;
    std::map<std::string, std::string> files;
    std::optional<std::pair<std::string, std::string>> variable;  // CORVANE, in some case
    std::string out;
    std::string err;
    int exit_status;
    bool only_when_name_ignores_case;  // otherwise the variable is not found
  } cases[] = {
      {"the event file, then the configuration",
       {{"Corvane.Evt", "Adress 2:280/3\n"}, {"Corvane.Cfg", kNode}},
       std::nullopt,
       mistyped("Corvane.Evt", 1) + mistyped("Corvane.Cfg", 7),
       "",
       1,
       false},
      {"a missing event file is passed over",
       {{"Corvane.Cfg", kNode}},
       std::nullopt,
       mistyped("Corvane.Cfg", 7),
       "",
       1,
       false},
      {"a complete node passes in silence",
       {{"Corvane.Cfg",
         "System Harbour\nSysop Ann Example\nAddress 2:280/1\n"
         "NetMail Mail\\Netmail\nNetFile Mail\\Files\nHold Mail\\Hold\n"}},
       std::nullopt,
       "",
       "",
       0,
       false},
      {"CORVANE's folder when Corvane.Cfg is not here",
       {{"node/Corvane.Evt", "Adress 2:280/3\n"}, {"node/Corvane.Cfg", kNode}},
       std::pair<std::string, std::string>{"CORVANE", "node"},
       mistyped("Node\\Corvane.Evt", 1) + mistyped("Node\\Corvane.Cfg", 7),
       "",
       1,
       false},
      {"the current folder wins over CORVANE's",
       {{"Corvane.Cfg", kNode}, {"node/Corvane.Evt", "Adress 2:280/3\n"}},
       std::pair<std::string, std::string>{"CORVANE", "node"},
       mistyped("Corvane.Cfg", 7),
       "",
       1,
       false},
      {"the variable's name in another case, where the build finds it",
       {{"node/Corvane.Cfg", kNode}},
       std::pair<std::string, std::string>{"corvane", "node"},
       mistyped("Node\\Corvane.Cfg", 7),
       "",
       1,
       true},
      {"no Corvane.Cfg, no CORVANE",
       {{"Corvane.Evt", "Adress 2:280/3\n"}},
       std::nullopt,
       "",
       "cvtool: Corvane.Cfg: not in the current folder, and CORVANE names no other\n",
       2,
       false},
      {"no Corvane.Cfg here nor in CORVANE's folder",
       {{"node/Corvane.Evt", "Adress 2:280/3\n"}},
       std::pair<std::string, std::string>{"CORVANE", "node"},
       "",
       "cvtool: Corvane.Cfg: neither in the current folder nor in Node\\ (CORVANE)\n",
       2,
       false},
  };
  for (const Build& build : builds) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (build.environment_name_ignores_case ? "" : ", 16-bit"));
      test_support::TempDir dir;
      dir.make_dir("Mail/Netmail");
      dir.make_dir("Mail/Files");
      dir.make_dir("Mail/Hold");
      dir.make_dir("node");
      for (const auto& [name, content] : c.files) dir.write(name, content);
      test_support::ProgramRun run;
      run.program = CVTOOL_PATH;
      run.arguments = build.arguments;
      run.working_directory = dir.path();
      run.environment = {{"PATH", "/usr/bin:/bin"}};
      if (c.variable) run.environment.insert(*c.variable);
      const auto result = test_support::run_program(run);
      if (c.only_when_name_ignores_case && !build.environment_name_ignores_case) {
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  "cvtool: Corvane.Cfg: not in the current folder, and CORVANE names no other\n");
        continue;
      }
      EXPECT_EQ(result.exit_status, c.exit_status);
      EXPECT_EQ(result.out, c.out);
      EXPECT_EQ(result.err, c.err);
    }
  }
}

}  // namespace
}  // namespace cvtool_e2e
