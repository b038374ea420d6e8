#include "tests/app/ModelTestSupport.h"
#include "tests/support/TemporaryDirectory.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>

namespace velquor::testing {
namespace {

using app::AppModel;

constexpr std::string_view sample = "I wrote this myself on a quiet morning.\n";

QString pathOf(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Chooses the folder and waits until its samples are read.
void loadBaseline(ModelFixture& fixture, const std::filesystem::path& folder) {
    fixture.desktop.paths = {pathOf(folder)};
    fixture.model.chooseWritingBaselineFolder();
    EXPECT_TRUE(fixture.model.isLoadingWritingBaseline());
    EXPECT_EQ(fixture.model.baselineStatus(), qs(u"Reading local writing samples\u2026"));
    ASSERT_TRUE(waitFor([&] { return !fixture.model.isLoadingWritingBaseline(); }));
}

TEST(WritingSamplesWorkflowTest, FolderCasesAndTheirStatuses) {
    struct Case {
        const char* name;
        std::function<void(const TemporaryDirectory&)> fill;
        const char* status;
        std::int64_t documents;
    };
    const std::vector<Case> cases{
        {"one Markdown file", [](const auto& folder) { folder.write("a.md", sample); }, "Loaded 1 document.", 1},
        {"three and an empty one",
         [](const auto& folder) {
             folder.write("a.txt", sample);
             folder.write("b.MARKDOWN", sample);
             std::filesystem::create_directories(folder.path() / "deeper" / "still");
             folder.write("deeper/still/c.md", sample);
             folder.write("empty.txt", " \n\t\n");
         },
         "Loaded 3 documents.", 3},
        {"only RTF, DOCX and hidden text",
         [](const auto& folder) {
             folder.write("a.rtf", "{\\rtf1 x}");
             folder.write("b.docx", "PK\x03\x04");
             folder.write(".hidden.txt", sample);
         },
         "No readable .txt or Markdown files found.", 0},
        {"2,000,000 and 2,000,001 bytes",
         [](const auto& folder) {
             folder.write("fits.txt", std::string(2'000'000, 'w'));
             folder.write("over.txt", std::string(2'000'001, 'w'));
         },
         "Loaded 1 document.", 1},
        {"250 files",
         [](const auto& folder) {
             for (int i = 0; i < 250; ++i) folder.write("n" + std::to_string(i) + ".txt", sample);
         },
         "Loaded 200 documents.", 200},
        // A folder named like a macOS package is an ordinary folder here, read as velquor-cli reads it.
        {"folders named like packages",
         [](const auto& folder) {
             std::filesystem::create_directories(folder.path() / "Notes.app" / "Contents");
             folder.write("Notes.app/Contents/a.txt", sample);
             std::filesystem::create_directories(folder.path() / "Draft.rtfd");
             folder.write("Draft.rtfd/b.md", sample);
         },
         "Loaded 2 documents.", 2},
    };
    for (const auto& [name, fill, status, documents] : cases) {
        SCOPED_TRACE(name);
        ModelFixture fixture;
        TemporaryDirectory folder;
        fill(folder);
        loadBaseline(fixture, folder.path());
        EXPECT_EQ(fixture.model.baselineStatus(), status);
        EXPECT_EQ(fixture.model.writingBaseline().has_value(), documents > 0);
        if (documents > 0) {
            EXPECT_EQ(fixture.model.writingBaseline()->documentCount, documents);
        }
        ASSERT_EQ(fixture.desktop.folderRequests.size(), 1u);
        EXPECT_EQ(fixture.desktop.folderRequests[0].prompt, "Use Folder");
        EXPECT_EQ(fixture.desktop.folderRequests[0].message,
                  "Choose a folder containing your prior .txt or Markdown writing.");
    }
}

TEST(WritingSamplesWorkflowTest, AnUnusableFolderDropsThePreviousBaseline) {
    ModelFixture fixture;
    TemporaryDirectory folder;
    folder.write("a.txt", sample);
    loadBaseline(fixture, folder.path());
    ASSERT_TRUE(fixture.model.writingBaseline());

    loadBaseline(fixture, folder.path() / "missing");
    EXPECT_FALSE(fixture.model.writingBaseline());
    EXPECT_TRUE(fixture.model.styleDeviations().empty());
    EXPECT_EQ(fixture.model.baselineStatus(), "No readable .txt or Markdown files found.");

    fixture.desktop.paths = {QString()};
    fixture.model.chooseWritingBaselineFolder();
    EXPECT_FALSE(fixture.model.isLoadingWritingBaseline());
}

TEST(WritingSamplesWorkflowTest, DeviationsFollowTheBaselineAndTheText) {
    ModelFixture fixture;
    auto& model = fixture.model;
    model.setInputText("Certainly! Let's delve into this. In conclusion, it is important to note the tapestry.");
    model.inspectText();
    EXPECT_TRUE(model.styleDeviations().empty());

    TemporaryDirectory folder;
    folder.write("mine.txt", "Short plain notes about the garden and the weather this week.\n");
    QSignalSpy deviations(&model, &AppModel::styleDeviationsChanged);
    loadBaseline(fixture, folder.path());
    const auto expected =
        text::TextSanitizer().compareWritingStyle(app::engineView(model.inputText()), *model.writingBaseline());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(model.styleDeviations(), expected);

    model.setInputText("plain words");
    model.inspectText();
    EXPECT_TRUE(model.styleDeviations().empty());

    model.setInputText("Certainly! Let's delve into this. In conclusion, it is important to note the tapestry.");
    model.inspectText();
    model.clearWritingBaseline();
    EXPECT_FALSE(model.writingBaseline());
    EXPECT_TRUE(model.styleDeviations().empty());
    EXPECT_TRUE(model.baselineStatus().isEmpty());
}

TEST(WritingSamplesWorkflowTest, ABaselineSetWhileALongTextIsAnalysedKeepsItsDeviations) {
    ModelFixture fixture;
    auto& model = fixture.model;
    QString text;
    while (text.size() <= app::synchronousInspectionLimit) text += "Certainly! Let's delve into the tapestry. ";
    model.setInputText(text);
    model.inspectText();
    TemporaryDirectory folder;
    folder.write("mine.txt", "Short plain notes about the garden.\n");
    loadBaseline(fixture, folder.path());
    settle();
    EXPECT_FALSE(model.isInspectingText());
    EXPECT_EQ(model.styleDeviations(),
              text::TextSanitizer().compareWritingStyle(app::engineView(text), *model.writingBaseline()));
    EXPECT_FALSE(model.styleDeviations().empty());
}

TEST(WritingSamplesWorkflowTest, PromptAndRewriteCopiesSayWhatTheyCopied) {
    ModelFixture fixture;
    auto& model = fixture.model;
    model.setInputText("Send the report. Key AKIAIOSFODNN7EXAMPLE is attached.");
    const auto prompt = model.authorshipRewritePrompt();
    ASSERT_EQ(prompt.redactedFindings, 1);
    model.copyAuthorshipPrompt(qs(prompt.prompt), prompt.redactedFindings);
    EXPECT_EQ(model.textStatus(), "Copied rewrite prompt with 1 sensitive finding redacted.");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), qs(prompt.prompt));
    model.copyAuthorshipPrompt("edited prompt", 2);
    EXPECT_EQ(model.textStatus(), "Copied rewrite prompt with 2 sensitive findings redacted.");
    model.copyAuthorshipPrompt("edited prompt", 0);
    EXPECT_EQ(model.textStatus(), "Copied rewrite prompt.");

    model.copyRewrite("The rewrite.");
    EXPECT_EQ(model.textStatus(), "Copied reviewed rewrite.");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "The rewrite.");
    model.copyRewrite("");
    model.copyAuthorshipPrompt("", 1);
    EXPECT_EQ(model.textStatus(), "Copied reviewed rewrite.");
    EXPECT_EQ(model.compareRewrite("Send it."),
              text::TextSanitizer().compareRewrite(app::engineView(model.inputText()), u"Send it."));
}

TEST(WritingSamplesWorkflowTest, AcceptingARewriteKeepsTheOriginalForRevert) {
    ModelFixture fixture;
    auto& model = fixture.model;
    model.setInputText("Original text.");
    model.inspectText();
    model.acceptRewrite(qs(u" \n\t\u2029 "));
    EXPECT_EQ(model.inputText(), "Original text.");
    EXPECT_FALSE(model.canRevert());

    model.acceptRewrite(qs(u"  Rewritten\u200B text.\n"));
    EXPECT_EQ(model.inputText(), qs(u"  Rewritten\u200B text.\n"));
    EXPECT_EQ(model.cleanedText(), "Rewritten text.");
    EXPECT_EQ(model.textStatus(), "Accepted reviewed rewrite. Revert returns to the original text.");
    model.revert();
    EXPECT_EQ(model.inputText(), "Original text.");
}

}  // namespace
}  // namespace velquor::testing
