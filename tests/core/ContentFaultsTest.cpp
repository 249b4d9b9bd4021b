// Bad level data of every kind is one LoadError naming the file (as the folder was given), the
// object and the field, with a short printable excerpt of the value: never a crash or an abort.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Probe.h"
#include "engine/content/Content.h"
#include "tests/app/TempFolder.h"

using namespace sw;

namespace sw::test {
// A behaviour with a value the data must give.
class Needy : public Behaviour {
  SW_TYPE(Needy)
 public:
  float need = 0;
};
SW_REGISTER(Needy, Behaviour) { t.field("need", &Needy::need).required(); }
}  // namespace sw::test

namespace {

std::map<std::string, std::string> baseFiles() {
  return {
      {"project.json", R"({"layers": {"10": "Enemy"}, "tags": ["Enemy"]})"},
      {"assets/counters.json", R"({"assets": [{"name": "Score", "kind": "Counter", "Value": 100}]})"},
      {"templates/Pawn.json", R"({"name": "Pawn", "components": [{"type": "Probe", "label": "pawn"}],
                                  "children": [{"name": "Eye"}]})"},
      {"templates/Alpha.json", R"({"name": "Alpha", "children": [{"template": "Pawn"}]})"},
      {"scenes/Arena.json", R"({"objects": [{"template": "Pawn", "name": "Placed"}]})"},
  };
}

std::string loadError(const std::map<std::string, std::string>& files) {
  try {
    auto c = Content::fromFiles(files);
    c->checkScenes();
  } catch (const LoadError& e) {
    return e.what();
  }
  return "(loaded)";
}

std::string nested(const std::string& open, const std::string& inner, const std::string& close, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += open;
  s += inner;
  for (int i = 0; i < n; ++i) s += close;
  return s;
}

}  // namespace

TEST(ContentFaults, EveryBadFileIsOneErrorNamingFileObjectAndField) {
  const std::string longName(500, 'x');
  struct Case {
    std::string file, text, expect;
  } cases[] = {
      // Numbers no double or float holds.
      {"assets/x.json", R"({"name": "X", "kind": "Counter", "Value": 1e400})",
       R"(content/assets/x.json: a number is beyond the range of a double: "1e400")"},
      {"assets/x.json", R"({"name": "X", "kind": "Counter", "Value": 1e39})",
       R"(content/assets/x.json: asset "X", field "Value": 1e+39 is beyond the range of a number (about -3.4e38 to 3.4e38))"},
      // The project file's tags and layers, of the wrong JSON type.
      {"project.json", R"({"tags": "Enemy"})",
       R"(content/project.json: "tags" must be a list of names, got the text "Enemy")"},
      {"project.json", R"({"tags": ["Enemy", 3]})", R"(content/project.json: "tags"[1]: expected a name, got the number 3)"},
      {"project.json", R"({"layers": [9]})",
       R"(content/project.json: "layers" maps layer numbers to names, got a list)"},
      {"project.json", R"({"layers": {"9x": "Enemy"}})",
       R"(content/project.json: "layers": layers are numbered 0 to 31, got "9x")"},
      {"project.json", R"({"layers": {"9": null}})", R"(content/project.json: "layers", "9": expected a name, got nothing)"},
      {"project.json", "[]", "content/project.json: expected an object, got a list"},
      // Nesting beyond the limit, in values and in children.
      {"assets/x.json", R"({"name": "X", "kind": "Counter", "Value": )" + nested("[", "1", "]", 200) + "}",
       "content/assets/x.json: lists and objects nest deeper than 64 levels (at byte 105)"},
      {"templates/Deep.json",
       R"({"name": "Deep", "children": [)" + nested(R"({"name": "D", "children": [)", R"({"name": "D"})", "]}", 40) + "]}",
       "content/templates/Deep.json: lists and objects nest deeper than 64 levels (at byte 867)"},
      // A fault inside a template is reported in its own file, even where another template holds it.
      {"templates/Pawn.json", R"({"name": "Pawn", "children": [{"name": "Eye", "layer": "Nowhere"}]})",
       R"(content/templates/Pawn.json: object "Alpha/Pawn/Eye": no layer is named "Nowhere")"},
      {"templates/Pawn.json", R"({"name": "Pawn", "children": [{"name": "Eye", "components": [{"type": "Probe", "number": "big"}]}]})",
       R"(content/templates/Pawn.json: object "Alpha/Pawn/Eye": component Probe, field "number": expected a number, got the text "big")"},
      // An instance's override of a component its template lacks is a whole component.
      {"scenes/Arena.json", R"({"objects": [{"template": "Pawn", "name": "P", "components": [{"type": "Needy"}]}]})",
       R"(content/scenes/Arena.json: object "P": component Needy, field "need": missing required value)"},
      // An asset's own checks after loading name its file too.
      {"anim/Bad.json", R"({"name": "Bad", "kind": "AnimationController", "defaultState": "Idle", "states": []})",
       R"(content/anim/Bad.json: animation controller "Bad": needs at least one state)"},
      // Long and unprintable values are quoted short and escaped.
      {"scenes/Arena.json", R"({"objects": [{"name": "A", ")" + longName + R"(": 1}]})",
       R"(content/scenes/Arena.json: object "A": unknown key "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"...)"},
      {"scenes/Arena.json", R"({"objects": [{"name": "A", "tag": "\u001b[31m"}]})",
       R"(content/scenes/Arena.json: object "A": unknown tag "\x1b[31m" (the project's tags are listed in project.json))"},
      {"scenes/Arena.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": "x"}]}], "x": 1})",
       R"(content/scenes/Arena.json: unknown key "x" in the scene)"},
      // Whole numbers beyond an int are errors, not wrapped.
      {"scenes/Arena.json", R"({"objects": [{"name": "A", "layer": 4294967306}]})",
       R"(content/scenes/Arena.json: object "A": 4294967306 is beyond the range of a whole number (-2147483648 to 2147483647))"},
  };
  for (auto& cs : cases) {
    auto files = baseFiles();
    files[cs.file] = cs.text;
    EXPECT_EQ(loadError(files), cs.expect) << cs.file << ": " << cs.text.substr(0, 120);
  }
}

TEST(ContentFaults, ObjectsMultipliedByTemplatesAreCapped) {
  // Ten templates, each holding the next ten times: 10^10 objects if nothing stopped it.
  auto files = baseFiles();
  for (int i = 0; i < 10; ++i) {
    std::string kids;
    for (int k = 0; k < 10; ++k) kids += std::string(k ? ", " : "") + R"({"template": "T)" + std::to_string(i + 1) + "\"}";
    files["templates/T" + std::to_string(i) + ".json"] =
        R"({"name": "T)" + std::to_string(i) + R"(", "children": [)" + (i < 9 ? kids : "") + "]}";
  }
  EXPECT_EQ(loadError(files), "content/templates/T0.json: more than 10000 objects in one tree (templates placed inside templates multiply)");
}

namespace {

// The error of loading `dir` in a child process that runs as an unprivileged user when the test
// runs as root: root reads every file whatever its mode.
std::string loadErrorAsUser(const std::string& dir) {
  int fds[2];
  if (pipe(fds) != 0) return "(no pipe)";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string m = "(loaded)";
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) m = "(cannot drop privileges)";
    else
      try {
        Content::loadDirectory(dir);
      } catch (const LoadError& e) {
        m = e.what();
      }
    (void)!write(fds[1], m.data(), m.size());
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return out;
}

}  // namespace

TEST(ContentFaults, UnreadableFilesAndFoldersSayWhy) {
  test::TempFolder tmp;
  namespace fs = std::filesystem;
  fs::permissions(tmp.path(), fs::perms::all);  // the unprivileged child must reach it
  const std::string root = (tmp / "content/").string();  // as the user typed it, with the slash
  fs::create_directories(tmp / "content/assets");
  fs::create_directories(tmp / "content/scenes");
  std::ofstream(tmp / "content/scenes/Arena.json") << R"({"objects": []})";
  std::ofstream(tmp / "content/assets/x.json") << R"({"name": "X", "kind": "Counter", "Value": 1})";
  fs::permissions(tmp / "content", fs::perms::all);
  for (auto d : {"content/assets", "content/scenes"}) fs::permissions(tmp / d, fs::perms::all);
  fs::permissions(tmp / "content/scenes/Arena.json", fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(tmp / "content/assets/x.json", fs::perms::owner_read | fs::perms::owner_write);
  const std::string base = (tmp / "content").string();

  fs::permissions(tmp / "content/assets/x.json", fs::perms::none);
  EXPECT_EQ(loadErrorAsUser(root), "cannot read " + base + "/assets/x.json: permission denied");
  fs::remove(tmp / "content/assets/x.json");

  fs::permissions(tmp / "content/assets", fs::perms::none);
  EXPECT_EQ(loadErrorAsUser(root), "cannot read " + base + "/assets: permission denied");
  fs::permissions(tmp / "content/assets", fs::perms::all);

  fs::create_symlink(tmp / "nowhere.json", tmp / "content/assets/gone.json");
  EXPECT_EQ(loadErrorAsUser(root), "cannot read " + base + "/assets/gone.json: no such file or directory");
  fs::remove(tmp / "content/assets/gone.json");

  ASSERT_EQ(mkfifo((tmp / "content/assets/pipe.json").c_str(), 0666), 0);
  EXPECT_EQ(loadErrorAsUser(root), "cannot read " + base + "/assets/pipe.json: not a regular file");
  fs::remove(tmp / "content/assets/pipe.json");

  EXPECT_EQ(loadErrorAsUser((tmp / "elsewhere").string()), (tmp / "elsewhere").string() + ": no content folder here");
}
