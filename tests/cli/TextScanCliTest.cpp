#include "cli/JsonReader.h"
#include "cli/StagedTexts.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

namespace velquor::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using velquor::testing::ChildResult;
using velquor::testing::runChild;
using velquor::testing::TemporaryDirectory;

constexpr const char* secret = "key AKIAIOSFODNN7EXAMPLE\n";
constexpr const char* zeroWidth = "Hi\xE2\x80\x8B there\n";

ChildResult velquorCli(const std::vector<std::string>& arguments, const std::filesystem::path& folder = {}) {
    return runChild(VELQUOR_CLI_PATH, arguments, {}, folder);
}

// The paths of the blocks a human report prints, in order.
std::vector<std::string> reportedPaths(const std::string& out, const std::string& prefix) {
    std::vector<std::string> paths;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(prefix)) paths.push_back(line.substr(prefix.size()));
    }
    return paths;
}

std::vector<JsonValue> jsonLines(const std::string& out) {
    std::vector<JsonValue> values;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        values.push_back(parseJson(std::u16string(line.begin(), line.end())));
    }
    return values;
}

const JsonValue* member(const JsonValue& object, std::u16string_view key) {
    for (const auto& m : object.object) {
        if (m.key == key) return &m.value;
    }
    return nullptr;
}

void makeSparseFile(const std::filesystem::path& file, off_t size) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

// Each entry that is not UTF-8 text, or is not walked at all, holds a secret: were it inspected
// the scan would fail.
TEST(TextScanCliTest, WalkSkipsWhatIsNotTextAndNeverReportsIt) {
    TemporaryDirectory tree;
    const std::pair<const char*, std::string> skippedFiles[] = {
        {"picture.png", std::string("\x89PNG\r\n\x1A\n", 8) + secret},
        {"nul.txt", std::string("a\0b ", 4) + secret},
        {"latin1.txt", std::string("caf\xE9 ") + secret},
    };
    for (const auto& [name, bytes] : skippedFiles) tree.write(name, bytes);
    std::filesystem::create_directory(tree.path() / ".git");
    tree.write(".git/config.txt", secret);
    tree.write(".env", secret);
    std::filesystem::create_directory(tree.path() / "real");
    tree.write("real/keys.txt", "plain\n");
    std::filesystem::create_symlink("real", tree.path() / "linked-folder");
    tree.write("secret-target.txt.bak", secret);
    std::filesystem::create_symlink("secret-target.txt.bak", tree.path() / "link.txt");
    std::filesystem::remove(tree.path() / "secret-target.txt.bak");
    makeSparseFile(tree.path() / "huge.txt", (64 << 20) + 1);
    tree.write("clean.md", "# Notes\n");

    const auto result = velquorCli({"text", "inspect", tree.path().string()});
    EXPECT_EQ(result.exitStatus, 0) << result.out;
    EXPECT_EQ(result.err, "");
    // picture, nul, latin1 and huge are skipped; hidden entries and links are never walked.
    EXPECT_EQ(result.out, "Inspected 2 files: 0 need attention, 4 skipped.\n");
}

TEST(TextScanCliTest, ReportsFilesThatNeedAttentionInTheWalksOrderWithASummary) {
    TemporaryDirectory tree;
    std::filesystem::create_directories(tree.path() / "src" / "deep");
    tree.write("src/file10.txt", secret);
    tree.write("src/file2.txt", zeroWidth);
    tree.write("src/deep/ok.txt", "fine\n");
    tree.write("README.md", "readme\n");
    const auto root = tree.path().string();

    const auto result = velquorCli({"text", "inspect", root + "/src", root + "/README.md"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_THAT(reportedPaths(result.out, root), ElementsAre("/src/file2.txt", "/src/file10.txt"));
    EXPECT_THAT(result.out, HasSubstr("U+200B"));
    EXPECT_THAT(result.out, HasSubstr("AKIAIO...MPLE"));
    EXPECT_THAT(result.out, Not(HasSubstr("ok.txt")));
    EXPECT_THAT(result.out, ::testing::EndsWith("\nInspected 4 files: 2 need attention, 0 skipped.\n"));
}

TEST(TextScanCliTest, OneWorkerAndManyGiveTheSameOutput) {
    TemporaryDirectory tree;
    for (int i = 0; i < 300; ++i) {
        const auto name = "f" + std::to_string(i) + ".txt";
        tree.write(name, i % 7 == 0 ? secret : (i % 11 == 0 ? zeroWidth : "plain words\n"));
    }
    for (const auto& format : {std::vector<std::string>{}, std::vector<std::string>{"--json"}}) {
        auto serial = std::vector<std::string>{"text", "inspect", tree.path().string(), "--jobs", "1"};
        auto parallel = std::vector<std::string>{"text", "inspect", tree.path().string(), "--jobs", "8"};
        serial.insert(serial.end(), format.begin(), format.end());
        parallel.insert(parallel.end(), format.begin(), format.end());
        const auto one = velquorCli(serial);
        const auto many = velquorCli(parallel);
        EXPECT_EQ(one.exitStatus, 1);
        EXPECT_EQ(one.out, many.out);
        EXPECT_EQ(one.exitStatus, many.exitStatus);
    }
}

TEST(TextScanCliTest, ExitStatusIsTheWorstOverAllFilesWithinTheChosenScope) {
    TemporaryDirectory tree;
    const auto clean = tree.write("clean.txt", "plain\n").string();
    const auto hidden = tree.write("hidden.txt", zeroWidth).string();
    const auto key = tree.write("key.txt", secret).string();
    const auto missing = (tree.path() / "missing.txt").string();
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        {{clean, clean}, 0},
        {{clean, key}, 1},
        {{hidden, "--only", "privacy", clean}, 0},
        {{hidden, "--only", "unicode", clean}, 1},
        {{key, "--only", "unicode"}, 0},
        {{key, "--only", "unicode", "--only", "privacy"}, 1},
        {{clean, missing}, 2},
        {{key, "--only", "style"}, 2},
        {{clean, "--jobs", "0"}, 2},
        {{clean, "-"}, 2},
    };
    for (const auto& [arguments, status] : cases) {
        std::vector<std::string> full{"text", "inspect"};
        full.insert(full.end(), arguments.begin(), arguments.end());
        EXPECT_EQ(velquorCli(full).exitStatus, status) << ::testing::PrintToString(arguments);
    }
}

TEST(TextScanCliTest, OnlyLeavesOutWhatItDoesNotLookAt) {
    TemporaryDirectory tree;
    const auto both = tree.write("both.txt", std::string(zeroWidth) + secret).string();
    const auto unicode = velquorCli({"text", "inspect", both, "--only", "unicode"});
    EXPECT_THAT(unicode.out, HasSubstr("U+200B"));
    EXPECT_THAT(unicode.out, Not(HasSubstr("AWS")));
    EXPECT_THAT(unicode.out, Not(HasSubstr("Style score")));
    const auto privacy = velquorCli({"text", "inspect", both, "--only", "privacy"});
    EXPECT_THAT(privacy.out, HasSubstr("AWS access key"));
    EXPECT_THAT(privacy.out, Not(HasSubstr("U+200B")));
    EXPECT_EQ(velquorCli({"text", "inspect", both, "--only", "styl"}).err,
              "velquor-cli: --only takes 'unicode' or 'privacy', not 'styl'\n"
              "Usage: velquor-cli text inspect [FILE|-|PATH...] [--staged] [OPTIONS] [--json]\n");
    const auto missing = velquorCli({"text", "inspect", both, both + ".gone"});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "velquor-cli: " + both + ".gone: no such file or folder\n");
}

TEST(TextScanCliTest, JsonLinesCarryPathVerdictAndReportThenTheTotals) {
    TemporaryDirectory tree;
    tree.write("a.txt", secret);
    tree.write("b.txt", "plain\n");
    tree.write("c.bin", std::string("\0\0\0", 3));
    const auto result = velquorCli({"text", "inspect", tree.path().string(), "--json"});
    ASSERT_EQ(result.exitStatus, 1);
    const auto lines = jsonLines(result.out);
    ASSERT_EQ(lines.size(), 3u);
    const std::pair<std::string, bool> expected[] = {{"/a.txt", true}, {"/b.txt", false}};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& line = lines[i];
        ASSERT_EQ(line.object.size(), 3u);
        EXPECT_EQ(line.object[0].key, u"path");
        const auto path = line.object[0].value.string;
        EXPECT_EQ(std::string(path.begin(), path.end()), tree.path().string() + expected[i].first);
        EXPECT_EQ(line.object[1].key, u"needsAttention");
        EXPECT_EQ(line.object[1].value.boolean, expected[i].second);
        EXPECT_EQ(line.object[2].key, u"report");
        ASSERT_NE(member(line.object[2].value, u"privacyReport"), nullptr);
    }
    const auto& totals = lines[2];
    ASSERT_EQ(totals.object.size(), 3u);
    EXPECT_EQ(member(totals, u"inspected")->integer(), 2);
    EXPECT_EQ(member(totals, u"needAttention")->integer(), 1);
    EXPECT_EQ(member(totals, u"skipped")->integer(), 1);
}

TEST(TextScanCliTest, OneFileKeepsTheSingleTextReport) {
    TemporaryDirectory tree;
    const auto file = tree.write("one.txt", "plain\n").string();
    const auto result = velquorCli({"text", "inspect", file});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_THAT(result.out, ::testing::StartsWith("Characters: 6"));
    EXPECT_THAT(result.out, Not(HasSubstr("Inspected")));
}

bool gitIsAvailable() { return runChild("/usr/bin/env", {"git", "--version"}).exitStatus == 0; }

void git(const std::filesystem::path& repository, const std::vector<std::string>& arguments) {
    std::vector<std::string> full{"git", "-c", "user.name=Test", "-c", "user.email=test@example.invalid"};
    full.insert(full.end(), arguments.begin(), arguments.end());
    const auto result = runChild("/usr/bin/env", full, {}, repository);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
}

TEST(TextScanCliTest, StagedReadsTheIndexNotTheWorkingTree) {
    if (!gitIsAvailable()) GTEST_SKIP() << "git is not installed";
    TemporaryDirectory repository;
    const auto& root = repository.path();
    git(root, {"init", "-q"});
    repository.write("committed.txt", secret);
    git(root, {"add", "committed.txt"});
    git(root, {"commit", "-q", "-m", "first"});
    // Staged with a secret, then cleaned in the working tree only.
    repository.write("staged.txt", secret);
    // Staged clean, then given hidden Unicode in the working tree only.
    repository.write("later.txt", "plain\n");
    git(root, {"add", "staged.txt", "later.txt"});
    repository.write("staged.txt", "cleaned\n");
    repository.write("later.txt", zeroWidth);
    repository.write("untracked.txt", secret);
    std::filesystem::create_symlink("committed.txt", root / "link.txt");
    git(root, {"add", "link.txt"});
    git(root, {"rm", "-q", "--cached", "committed.txt"});

    const auto result = velquorCli({"text", "inspect", "--staged"}, root);
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_THAT(reportedPaths(result.out, "staged"), ElementsAre(".txt"));
    EXPECT_THAT(result.out, Not(HasSubstr("later.txt")));
    EXPECT_THAT(result.out, Not(HasSubstr("untracked")));
    EXPECT_THAT(result.out, ::testing::EndsWith("Inspected 2 files: 1 needs attention, 1 skipped.\n"));

    git(root, {"reset", "-q", "staged.txt"});
    const auto clean = velquorCli({"text", "inspect", "--staged", "--only", "privacy"}, root);
    EXPECT_EQ(clean.exitStatus, 0) << clean.out;
}

TEST(TextScanCliTest, StagedOutsideARepositoryIsBadInput) {
    if (!gitIsAvailable()) GTEST_SKIP() << "git is not installed";
    TemporaryDirectory folder;
    const auto result = velquorCli({"text", "inspect", "--staged"}, folder.path());
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err,
              "velquor-cli: could not read the staged files: git diff --cached failed (is this a git "
              "repository?)\n");
    EXPECT_EQ(velquorCli({"text", "inspect", "--staged", "x.txt"}, folder.path()).exitStatus, 2);
}

const std::string blobA(40, 'a');
const std::string blobB(40, 'b');

std::string rawLine(std::string_view meta, std::initializer_list<std::string_view> paths) {
    std::string line(meta);
    line += '\0';
    for (const auto path : paths) {
        line += path;
        line += '\0';
    }
    return line;
}

TEST(StagedListingTest, TakesTheNewSideOfEveryAddedModifiedCopiedAndRenamedFile) {
    const auto listing = rawLine(":000000 100644 " + std::string(40, '0') + " " + blobA + " A", {"new.txt"}) +
                         rawLine(":100644 100755 " + blobA + " " + blobB + " M", {"dir/run.sh"}) +
                         rawLine(":100644 000000 " + blobA + " " + std::string(40, '0') + " D", {"gone.txt"}) +
                         rawLine(":100644 100644 " + blobA + " " + blobB + " R090", {"old name", "new\nname"}) +
                         rawLine(":100644 120000 " + blobA + " " + blobB + " T", {"typechange"});
    const auto entries = parseStagedListing(listing);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path, "new.txt");
    EXPECT_EQ(entries[0].objectId, blobA);
    EXPECT_EQ(entries[1].mode, "100755");
    EXPECT_EQ(entries[2].path, "new\nname");
    EXPECT_EQ(entries[2].objectId, blobB);
}

TEST(StagedListingTest, StopsAtAnythingThatIsNotWellFormed) {
    const auto good = rawLine(":000000 100644 " + std::string(40, '0') + " " + blobA + " A", {"ok.txt"});
    const std::string hostile[] = {
        good + ":100644",
        good + rawLine(":000000 100644 x y A", {"bad"}),
        good + rawLine(":000000 100644 " + std::string(40, '0') + " " + std::string(40, 'G') + " A", {"bad"}),
        good + ":000000 100644 " + std::string(40, '0') + " " + blobA + " R100" + std::string(1, '\0') + "only-one",
        good + rawLine("not a record", {"bad"}),
        good + rawLine(":000000 100644 " + std::string(40, '0') + " " + blobA + " A", {""}),
    };
    for (const auto& listing : hostile) {
        const auto entries = parseStagedListing(listing);
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().path, "ok.txt") << ::testing::PrintToString(listing);
        EXPECT_EQ(entries.size(), 1u);
    }
    EXPECT_TRUE(parseStagedListing("").empty());
}

}  // namespace
}  // namespace velquor::cli
