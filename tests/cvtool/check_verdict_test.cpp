// cvtool check's verdict against the programs' own: for each small
// configuration the real converters run and stop exactly when check says
// they stop (with the same "Unable to read" line), and for each small
// language source the real compilers fail exactly when check says they
// fail. Also: check reads line by line, so a device, a FIFO or a huge
// self-including file neither hangs it nor takes its memory.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/cvtool/cvtool_harness.h"
#include "tests/support/test_devices.h"
#include "tests/support/windows_programs.h"

namespace cvtool_e2e {
namespace {

namespace fs = std::filesystem;

// Another user when the tests run as root, so that access rights count.
constexpr unsigned kSysop = 65534;

// What the converter printed after "Unable to read ", up to its line end;
// empty when it printed no such line.
std::string unreadable_name(const std::string& out) {
  const std::string mark = "Unable to read ";
  const std::size_t at = out.find(mark);
  if (at == std::string::npos) return {};
  const std::size_t start = at + mark.size();
  return out.substr(start, out.find('\n', start) - start);
}

class CheckVerdictTest : public CvtoolRun, public testing::Test {
 protected:
  // The cases are the POSIX programs' own: FIFOs, devices, links, rights of
  // another user, and reading through the converter's and compiler's code.
  void SetUp() override { SKIP_UNLESS_POSIX_PROGRAMS("FIFOs, devices, links and another user"); }

  // Runs `program` in `folder` as the sysop (when root) with `arguments`.
  test_support::ProgramResult run_as_sysop(const std::string& folder, const std::string& program,
                                           const std::vector<std::string>& arguments) const {
    test_support::ProgramRun run;
    run.program = program;
    run.arguments = arguments;
    run.working_directory = folder;
    run.environment = {{"PATH", "/usr/bin:/bin"}};
    run.user = kSysop;
    return test_support::run_program(run);
  }

  // A folder of the sysop's own (when root), below a folder anyone may enter.
  std::string sysop_folder(const std::string& name) const {
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    dir.make_dir(name);
    if (::geteuid() == 0) {
      EXPECT_EQ(::chown((dir / name).c_str(), kSysop, kSysop), 0);
    }
    return dir / name;
  }
};

// A complete node, so that only what a case adds decides the verdict (and,
// where the converter writes its records, what they hold).
constexpr char kCompleteNode[] =
    "System Harbour\nSysop Ann Example\nAddress 2:280/1\nNetMail Mail\nNetFile Mail\n"
    "Hold Mail\n";

struct ConfigCase {
  const char* name;
  std::string lines;  // added to the complete node's Corvane.Cfg
  // Makes what the lines name, in the case's folder (owned by the sysop).
  std::function<void(const std::string& folder)> prepare;
};

void nothing(const std::string&) {}

// What the sysop cannot read, whoever runs the test.
void close_to_sysop(const std::string& path) {
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
    ::chmod(path.c_str(), 0700);
  } else {
    ::chmod(path.c_str(), 0);
  }
}

TEST_F(CheckVerdictTest, TheConverterStopsExactlyWhenCheckSaysItStops) {
  const ConfigCase cases[] = {
      {"complete", "", nothing},
      {"missing include", "Include nothing.cfg\n", nothing},
      {"folder include", "Include Sub\n",
       [](const std::string& f) { fs::create_directory(f + "/Sub"); }},
      {"FIFO include", "Include pipe\n",
       [](const std::string& f) { ASSERT_EQ(::mkfifo((f + "/pipe").c_str(), 0666), 0); }},
      {"link loop", "Include loop\n",
       [](const std::string& f) { fs::create_symlink("loop", f + "/loop"); }},
      {"unreadable file", "Include secret.cfg\n",
       [](const std::string& f) {
         test_support::write_file(f + "/secret.cfg", "System X\n");
         close_to_sysop(f + "/secret.cfg");
       }},
      {"file in a closed folder", "Include Closed/nodes.cfg\n",
       [](const std::string& f) {
         fs::create_directory(f + "/Closed");
         test_support::write_file(f + "/Closed/nodes.cfg", "System X\n");
         close_to_sysop(f + "/Closed");
       }},
      {"FIFO two levels down", "Include outer.cfg\n",
       [](const std::string& f) {
         test_support::write_file(f + "/outer.cfg", "Include inner.cfg\n");
         test_support::write_file(f + "/inner.cfg", "Baud 1\nInclude pipe\n");
         ASSERT_EQ(::mkfifo((f + "/pipe").c_str(), 0666), 0);
       }},
      {"self include", "Include Corvane.Cfg\n", nothing},
      {"self include twice", "Include twice.cfg\n",
       [](const std::string& f) {
         test_support::write_file(f + "/twice.cfg", "Include twice.cfg\nInclude twice.cfg\n");
       }},
      {"include makes the record incomplete", "Include held.cfg\n",
       [](const std::string& f) { test_support::write_file(f + "/held.cfg", "Hold Nowhere\n"); }},
      {"a found include after a missing one", "Include nothing.cfg\nInclude nodes.cfg\n",
       [](const std::string& f) { test_support::write_file(f + "/nodes.cfg", "Aka 2:280/2\n"); }},
      {"a NetMail directory too long for Mail.Sys", "NetMail " + std::string(79, 'n') + "\n",
       [](const std::string& f) { fs::create_directory(f + "/" + std::string(79, 'n')); }},
      {"a NetFile directory that just fits Mail.Sys", "NetFile " + std::string(78, 'f') + "\n",
       [](const std::string& f) { fs::create_directory(f + "/" + std::string(78, 'f')); }},
  };
  int stops_seen = 0;
  int case_number = 0;
  for (const ConfigCase& c : cases) {
    for (const ConverterBuild& build : kConverters) {
      SCOPED_TRACE(std::string(c.name) + ", " + build.layout);
      const std::string folder = sysop_folder("case" + std::to_string(++case_number));
      test_support::write_file(folder + "/Corvane.Evt", "Event All 00:00 01:00\n");
      test_support::write_file(folder + "/Corvane.Cfg", kCompleteNode + c.lines);
      fs::create_directory(folder + "/Mail");
      if (::geteuid() == 0) {
        for (const char* name : {"/Corvane.Evt", "/Corvane.Cfg", "/Mail"}) {
          ASSERT_EQ(::chown((folder + name).c_str(), kSysop, kSysop), 0);
        }
      }
      c.prepare(folder);

      const auto converted = run_as_sysop(folder, build.program, {});
      const auto checked =
          run_as_sysop(folder, CVTOOL_PATH,
                       {"check", build.width == 2 ? "--16" : "--", "Corvane.Evt", "Corvane.Cfg"});
      ASSERT_EQ(converted.signal, 0);
      ASSERT_EQ(checked.signal, 0);
      EXPECT_EQ(checked.err, "");
      const bool converter_stops = converted.exit_status != 0;
      const bool check_says_it_stops = checked.out.find("the converter stops") != std::string::npos;
      EXPECT_EQ(converter_stops, check_says_it_stops) << converted.out << "\n" << checked.out;
      EXPECT_EQ(checked.exit_status, check_says_it_stops ? 1 : checked.exit_status);
      // Where the converter wrote its records, check builds the same ones.
      const bool check_says_it_writes =
          checked.out.find("Corvane.Cfg: the converter would write Corvane.Prm and Mail.Sys\n") !=
          std::string::npos;
      EXPECT_EQ(check_says_it_writes, !converter_stops) << checked.out;
      if (!converter_stops) {
        EXPECT_NE(checked.out.find("Corvane.Prm: up to date\n"), std::string::npos) << checked.out;
        EXPECT_NE(checked.out.find("Mail.Sys: up to date\n"), std::string::npos) << checked.out;
      }
      const std::string unreadable = unreadable_name(converted.out);
      if (!unreadable.empty()) {
        EXPECT_NE(checked.out.find("\"Unable to read " + unreadable + "\""), std::string::npos)
            << checked.out;
      }
      stops_seen += converter_stops ? 1 : 0;
    }
  }
  // The table is worth something only if both verdicts occur in it.
  EXPECT_GT(stops_seen, 0);
  EXPECT_LT(stops_seen, static_cast<int>(std::size(cases) * std::size(kConverters)));
}

struct SourceCase {
  const char* name;
  std::string source;
};

std::string many_lines(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

TEST_F(CheckVerdictTest, TheCompilerFailsExactlyWhenCheckSaysItFails) {
  const SourceCase cases[] = {
      {"good", "; a comment\nL2\nLHello\nLBye\n"},
      {"empty", ""},
      {"count mismatch", "L3\nLHello\nLBye\n"},
      {"too many declared", "L1001\nLHello\n"},
      {"wraps in the 16-bit build", "L65537\nLHello\n"},
      {"platform messages in both builds", "L2\nLa\n?OS2Lb\n?DOSLc\n"},
      {"a platform message in one build", "L2\nLa\n?OS2Lb\n"},
      {"remap table overflow", "L0\n" + many_lines("T1 2\n", 1025)},
      {"remap table full", "L0\n" + many_lines("U1 2\n", 1024)},
      {"default product after a name", "L1\nLa\nP1 X\nP-1 Y\n"},
      {"too much message text", "L400\n" + many_lines("L" + std::string(200, 'x') + "\n", 400)},
      {"more messages than pointers", "L1001\n" + many_lines("Lm\n", 1001)},
      {"ANSI table overflow", "L0\n" + many_lines("A0001 " + std::string(120, 'e') + "\n", 21)},
      {"ANSI table full", "L0\n" + many_lines("A0001 " + std::string(120, 'e') + "\n", 20)},
      {"product names overflow", "L0\n" + many_lines("P7 " + std::string(200, 'n') + "\n", 41)},
      {"a remap line past the limit with no numbers",
       "L0\n" + many_lines("T1 2\n", 1024) + "Tzz\n"},
      {"a long message line goes on as a line of no kind", "L1\nL" + std::string(300, 'x') + "\n"},
      {"a long line goes on as a message", "L1\n;" + std::string(252, 'x') + "LHello\n"},
  };
  int failures_seen = 0;
  for (const SourceCase& c : cases) {
    dir.write("case.src", c.source);
    for (const char* compiler : kCompilers) {
      const bool narrow = std::string(compiler) == LANGCOMP_PATH;
      SCOPED_TRACE(std::string(c.name) + (narrow ? ", 16-bit" : ", 32-bit"));
      const auto compiled = run_in(dir.path(), compiler, {"case.src", "case.lng"});
      std::vector<std::string> arguments = {"check", "--language", "case.src"};
      if (narrow) arguments.insert(arguments.begin() + 1, "--16");
      const auto checked = cvtool(arguments);
      ASSERT_EQ(compiled.signal, 0);
      ASSERT_EQ(checked.signal, 0);
      EXPECT_EQ(checked.err, "");
      const bool compiler_fails = compiled.exit_status != 0;
      const bool check_says_it_fails =
          checked.out.find("fails") != std::string::npos ||
          checked.out.find("the compiler rejects the source") != std::string::npos;
      EXPECT_EQ(compiler_fails, check_says_it_fails) << compiled.err << "\n" << checked.out;
      failures_seen += compiler_fails ? 1 : 0;
    }
  }
  EXPECT_GT(failures_seen, 0);
  EXPECT_LT(failures_seen, static_cast<int>(std::size(cases) * std::size(kCompilers)));
}

// A file given to check that is there but cannot be read is a file error,
// whichever kind it is said to be; a FIFO is refused, not waited on.
TEST_F(CheckVerdictTest, AGivenFileThatCannotBeReadIsAFileError) {
  const std::string folder = sysop_folder("given");
  test_support::write_file(folder + "/secret.cfg", "Zone 2\n");
  close_to_sysop(folder + "/secret.cfg");
  ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0666), 0);
  for (const char* file : {"secret.cfg", "pipe"}) {
    for (const char* kind : {"--config", "--language", "--"}) {
      SCOPED_TRACE(std::string(file) + " " + kind);
      const auto result = run_as_sysop(folder, CVTOOL_PATH, {"check", kind, file});
      EXPECT_EQ(result.exit_status, 2);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, std::string("cvtool: ") + file + ": cannot be read\n");
    }
  }
}

// Memory stays that of a line or so, however much the files hold.
TEST_F(CheckVerdictTest, ReadingTakesTheSameMemoryWhateverTheInput) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run under a memory limit";
#else
  // Read at each of its 33 levels: kept whole, that is far over the limit.
  std::string big = "Include Corvane.Cfg\n";
  const std::string filler = "Baud 38400 ; a line for the mailer, not for the converter\n";
  while (big.size() < 8 * 1024 * 1024) big += filler;
  dir.write("Corvane.Cfg", big + kCompleteNode);
  dir.make_dir("Mail");
  test_support::ProgramRun run;
  run.program = CVTOOL_PATH;
  run.arguments = {"check", "Corvane.Cfg"};
  run.working_directory = dir.path();
  run.environment = {{"PATH", "/usr/bin:/bin"}};
  run.memory_limit = 64ul * 1024 * 1024;
  const auto result = test_support::run_program(run);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out,
            "Corvane.Cfg:1: warning: Include 'Corvane.Cfg' is a file being read already: it is "
            "read again "
            "at every level up to the nesting limit [CV100]\n"
            "Corvane.Cfg:1: warning: Include nested deeper than 32 levels: passed over [CV101]\n"
            "Corvane.Cfg:" +
                std::to_string(std::count(big.begin(), big.end(), '\n') + 3) +
                ": warning: address number 16: the table holds 15; ignored [CV118]\n"
                "Corvane.Cfg: the converter would write Corvane.Prm and Mail.Sys\n"
                "Corvane.Prm: missing; the converter would write it\n"
                "Mail.Sys: missing; the converter would write it\n");
  EXPECT_EQ(result.err, "");
#endif
}

TEST_F(CheckVerdictTest, ADeviceIsRefusedAsTheConverterRefusesIt) {
  MAKE_DEVICE_OR_SKIP(dir / "zero", test_support::Device::kZero);
  dir.write("Corvane.Cfg", std::string(kCompleteNode) + "Include zero\n");
  dir.make_dir("Mail");
  test_support::ProgramRun run;
  run.program = CVTOOL_PATH;
  run.working_directory = dir.path();
  run.environment = {{"PATH", "/usr/bin:/bin"}};
#if !defined(__SANITIZE_ADDRESS__)  // the address sanitizer cannot run under a memory limit
  // Read for ever, it would exhaust this soon.
  run.memory_limit = 400ul * 1024 * 1024;
#endif
  run.arguments = {"check", "Corvane.Cfg"};
  const auto included = test_support::run_program(run);
  EXPECT_EQ(included.exit_status, 1);
  EXPECT_EQ(included.out,
            "Corvane.Cfg:7: error: Include 'zero' cannot be opened: the converter stops here with "
            "\"Unable to read zero\" [CV105]\n");
  EXPECT_EQ(included.err, "");
  for (const char* kind : {"--config", "--language", "--"}) {
    run.arguments = {"check", kind, "zero"};
    const auto given = test_support::run_program(run);
    EXPECT_EQ(given.exit_status, 2) << kind;
    EXPECT_EQ(given.out, "") << kind;
    EXPECT_EQ(given.err, "cvtool: zero: cannot be read\n") << kind;
  }
}

}  // namespace
}  // namespace cvtool_e2e
