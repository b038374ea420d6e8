// The Style report and its two sheets as a person uses them: the signals and checklist of the
// input text, the baseline menu, the prompt that is copied as edited, and a rewrite that only
// leaves the sheet once the current draft was analysed.
#include "tests/support/TemporaryDirectory.h"
#include "tests/ui/ViewTestSupport.h"
#include "ui/style/PromptReviewSheet.h"
#include "ui/style/RewriteResultReviewSheet.h"
#include "ui/style/StyleReportView.h"
#include "ui/style/StyleSignalRow.h"
#include "ui/text/SelectableTextEditor.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>

namespace velquor::testing {
namespace {

const QString templatedText = QStringLiteral(
    "In today's fast-paced world, it's important to note that we delve into the tapestry of ideas.\n"
    "Additionally, the robust, seamless, and powerful tools help. Studies suggest this works.\n\n"
    "I hope this helps! Let me know if you need anything else.");

// The window with `text` inspected and the Style report shown.
struct StyleFixture : WindowFixture {
    explicit StyleFixture(const QString& text) {
        model.setInputText(text);
        model.inspectText();
        settle();
        named<QAbstractButton>(QStringLiteral("Style"))->click();
        style = view.findChild<ui::StyleReportView*>();
    }

    // A widget of the sheet by accessible name, visible or not.
    template <typename T = QWidget>
    static T* in(QWidget* sheet, const QString& name) {
        for (T* widget : sheet->findChildren<T*>()) {
            if (widget->accessibleName() == name) return widget;
        }
        return nullptr;
    }

    static bool sheetShows(QWidget* sheet, const QString& text) {
        QCoreApplication::processEvents();
        for (auto* label : sheet->findChildren<QLabel*>()) {
            if (label->text() == text && label->isVisibleTo(sheet)) return true;
        }
        return false;
    }

    ui::StyleReportView* style = nullptr;
};

TEST(StyleViews, PlainTextShowsTheNoSignalsLineAndNoChecklist) {
    StyleFixture window(QStringLiteral("We planted beans on Tuesday and watered them twice."));
    ASSERT_NE(window.style, nullptr);
    EXPECT_TRUE(window.shows(QStringLiteral("No strong default-LLM style signals found.")));
    EXPECT_FALSE(window.shows(QStringLiteral("Rewrite checklist")));
    EXPECT_EQ(window.statistic(QStringLiteral("Signal level")), QStringLiteral("Low"));
    EXPECT_EQ(window.statistic(QStringLiteral("Signals")), QStringLiteral("0"));
    EXPECT_EQ(window.statistic(QStringLiteral("Words")), QStringLiteral("9"));
    EXPECT_TRUE(
        window.shows(QStringLiteral("English prose only. These patterns can make writing sound templated; they "
                                    "do not prove AI authorship. Calibrated for default LLM style circa 2026-08.")));
}

TEST(StyleViews, SignalRowsExpandAndSelectTheirLocations) {
    StyleFixture window(templatedText);
    const auto& report = window.model.textReport().styleReport;
    ASSERT_TRUE(report.hasSignals());
    EXPECT_FALSE(window.shows(QStringLiteral("No strong default-LLM style signals found.")));
    EXPECT_TRUE(window.shows(QStringLiteral("Rewrite checklist")));
    EXPECT_EQ(window.statistic(QStringLiteral("Signals")), QString::number(report.signals.size()));

    const auto located = std::find_if(report.signals.begin(), report.signals.end(),
                                      [](const text::StyleSignal& signal) { return !signal.locations.empty(); });
    ASSERT_NE(located, report.signals.end());
    const auto& first = *located;
    const QString label = QString::fromStdU16String(first.label);
    auto* rate = window.named<QLabel>(label + QStringLiteral(" rate"));
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->text(), QString::asprintf("%.1f / 100w", first.ratePer100Words));
    const QString advice = QStringLiteral("Try: ") + QString::fromStdU16String(first.suggestion);
    EXPECT_FALSE(window.showsText(advice));
    window.named<QToolButton>(label)->click();
    EXPECT_TRUE(window.showsText(advice));

    // One select button in the checklist and one on the row, both select the same locations.
    const QString select = QStringLiteral("Select ") + label + QStringLiteral(" in Original Text");
    window.named<QAbstractButton>(select)->click();
    ASSERT_TRUE(window.model.textSelectionRequest().has_value());
    EXPECT_EQ(window.model.textSelectionRequest()->range, first.locations.front());
    EXPECT_EQ(window.model.textSelectionRequest()->sourceID, QStringLiteral("style-") + label);
}

TEST(StyleViews, RatesHaveOneDecimalAndFindingsAreSingularOnlyForOne) {
    EXPECT_EQ(ui::ratePer100Words(2.26), QStringLiteral("2.3 / 100w"));
    EXPECT_EQ(ui::ratePer100Words(12.04), QStringLiteral("12.0 / 100w"));
    EXPECT_EQ(ui::ratePer100Words(0), QStringLiteral("0.0 / 100w"));
    StyleFixture window(templatedText);
    for (const auto& signal : window.model.textReport().styleReport.topContributors()) {
        const QString caption = QString::fromStdU16String(signal.label) + QStringLiteral(" | ") +
                                QString::number(signal.count) +
                                (signal.count == 1 ? QStringLiteral(" finding") : QStringLiteral(" findings"));
        EXPECT_TRUE(window.showsText(caption)) << caption.toStdString();
    }
}

TEST(StyleViews, EveryControlHasANameAndTakesFocus) {
    StyleFixture window(templatedText);
    for (QWidget* root : {static_cast<QWidget*>(window.style), static_cast<QWidget*>(window.style->promptSheet()),
                          static_cast<QWidget*>(window.style->rewriteSheet())}) {
        for (auto* button : root->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(root)) continue;
            EXPECT_FALSE(button->accessibleName().isEmpty()) << button->metaObject()->className();
            EXPECT_NE(button->focusPolicy() & Qt::TabFocus, 0) << button->accessibleName().toStdString();
        }
    }
}

TEST(StyleViews, TheBaselineMenuFollowsTheBaseline) {
    StyleFixture window(templatedText);
    auto* menu = window.named<QToolButton>(QStringLiteral("My Writing"));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(window.shows(QStringLiteral("Personal writing comparison")));
    const auto actions = menu->menu()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Choose Writing Folder…"));
    EXPECT_FALSE(actions[1]->isVisible()) << "nothing to clear";

    TemporaryDirectory folder;
    folder.write("notes.md", "Short plain notes about the garden and the beans.\n");
    window.desktop.paths.push_back(QString::fromStdString(folder.path().string()));
    actions[0]->trigger();
    auto* busy = window.style->findChild<QProgressBar*>();
    EXPECT_TRUE(busy->isVisibleTo(window.style));
    EXPECT_EQ(busy->accessibleName(), QStringLiteral("Loading personal writing baseline"));
    EXPECT_FALSE(menu->isVisibleTo(window.style));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.model.isLoadingWritingBaseline(); }, 10000));
    settle();
    EXPECT_TRUE(window.shows(QStringLiteral("My Baseline")));
    EXPECT_FALSE(window.shows(QStringLiteral("Loading personal writing baseline")));
    EXPECT_TRUE(window.shows(QStringLiteral("Personal writing comparison")));
    EXPECT_EQ(window.named<QLabel>(QStringLiteral("Baseline status"))->text(), QStringLiteral("Loaded 1 document."));
    EXPECT_EQ(window.named<QLabel>(QStringLiteral("Baseline size"))->text(),
              QStringLiteral("1 docs · ") + QString::number(window.model.writingBaseline()->wordCount) +
                  QStringLiteral(" words"));

    EXPECT_TRUE(actions[1]->isVisible());
    actions[1]->trigger();
    EXPECT_TRUE(window.shows(QStringLiteral("My Writing")));
    EXPECT_FALSE(window.shows(QStringLiteral("Personal writing comparison")));
    EXPECT_FALSE(window.shows(QStringLiteral("Baseline status")));
}

TEST(StyleViews, ThePromptSheetCopiesTheEditedDraftAndStaysOpen) {
    StyleFixture window(QStringLiteral("Send the report. Key AKIAIOSFODNN7EXAMPLE is attached."));
    window.named<QAbstractButton>(QStringLiteral("Review Rewrite Prompt"))->click();
    auto* sheet = window.style->promptSheet();
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->isModal());
    EXPECT_GE(sheet->minimumWidth(), 760);
    EXPECT_TRUE(StyleFixture::sheetShows(sheet, QStringLiteral("1 redacted")));
    const QString generated = QString::fromStdU16String(window.model.authorshipRewritePrompt().prompt);
    EXPECT_EQ(sheet->draft(), generated);

    auto* editor = StyleFixture::in<QPlainTextEdit>(sheet, QStringLiteral("Editable rewrite prompt"));
    ASSERT_NE(editor, nullptr);
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, " Keep it short.");
    StyleFixture::in<QAbstractButton>(sheet, QStringLiteral("Copy Prompt"))->click();
    EXPECT_EQ(QApplication::clipboard()->text(), generated + QStringLiteral(" Keep it short."));
    EXPECT_EQ(window.model.textStatus(), QStringLiteral("Copied rewrite prompt with 1 sensitive finding redacted."));
    EXPECT_TRUE(sheet->isVisible());

    StyleFixture::in<QAbstractButton>(sheet, QStringLiteral("Regenerate"))->click();
    EXPECT_EQ(sheet->draft(), generated);
    StyleFixture::in<QAbstractButton>(sheet, QStringLiteral("Cancel"))->click();
    EXPECT_FALSE(sheet->isVisible());
}

TEST(StyleViews, PromptBadgesCountPrioritiesAndOmitRedactionsWhenNone) {
    StyleFixture window(QStringLiteral("Certainly! Here is the summary of the meeting on Tuesday."));
    window.named<QAbstractButton>(QStringLiteral("Review Rewrite Prompt"))->click();
    auto* sheet = window.style->promptSheet();
    const auto included = sheet->result().includedSignals;
    EXPECT_EQ(sheet->result().redactedFindings, 0);
    for (const auto& badge : sheet->findChildren<QLabel*>()) {
        EXPECT_FALSE(badge->text().endsWith(QStringLiteral(" redacted")));
    }
    EXPECT_TRUE(StyleFixture::sheetShows(
        sheet,
        QString::number(included) + (included == 1 ? QStringLiteral(" priority") : QStringLiteral(" priorities"))));
    EXPECT_FALSE(StyleFixture::sheetShows(sheet, QStringLiteral("My baseline")));
    sheet->reject();
}

TEST(StyleViews, OnlyAnAnalysedDraftLeavesTheRewriteSheet) {
    StyleFixture window(QStringLiteral("Meet Ann in Paris on 3 May."));
    window.named<QAbstractButton>(QStringLiteral("Review Result"))->click();
    auto* sheet = window.style->rewriteSheet();
    ASSERT_TRUE(sheet->isVisible());
    auto button = [&](const char* name) { return StyleFixture::in<QAbstractButton>(sheet, QString::fromLatin1(name)); };
    EXPECT_TRUE(StyleFixture::sheetShows(sheet, QStringLiteral("Paste the rewritten text, then analyze it.")));
    EXPECT_FALSE(button("Analyze Rewrite")->isEnabled());
    EXPECT_FALSE(button("Copy")->isEnabled());
    EXPECT_FALSE(button("Accept Rewrite")->isEnabled());

    auto* candidate = StyleFixture::in<QPlainTextEdit>(sheet, QStringLiteral("Candidate rewrite"));
    QTest::keyClicks(candidate, "   ");
    EXPECT_FALSE(button("Analyze Rewrite")->isEnabled()) << "blank drafts are not analysed";
    candidate->clear();
    QTest::keyClicks(candidate, "Meet Bob in Paris on 4 May.");
    button("Analyze Rewrite")->click();
    ASSERT_TRUE(sheet->report().has_value());
    EXPECT_FALSE(StyleFixture::sheetShows(sheet, QStringLiteral("Paste the rewritten text, then analyze it.")));
    EXPECT_TRUE(StyleFixture::sheetShows(sheet, QStringLiteral("Review needed")));
    EXPECT_TRUE(button("Copy")->isEnabled());
    EXPECT_TRUE(button("Accept Rewrite")->isEnabled());
    EXPECT_FALSE(button("Clean Hygiene")->isVisibleTo(sheet)) << "nothing to clean";

    QTest::keyClick(candidate, Qt::Key_Backspace);
    EXPECT_FALSE(sheet->report().has_value());
    EXPECT_TRUE(StyleFixture::sheetShows(sheet, QStringLiteral("Paste the rewritten text, then analyze it.")));
    EXPECT_FALSE(button("Accept Rewrite")->isEnabled());

    button("Analyze Rewrite")->click();
    button("Copy")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Meet Bob in Paris on 4 May"));
    EXPECT_TRUE(sheet->isVisible());
    button("Accept Rewrite")->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(window.model.inputText(), QStringLiteral("Meet Bob in Paris on 4 May"));
    EXPECT_TRUE(window.model.canRevert());
}

TEST(StyleViews, CleanHygieneReanalysesTheCleanedDraft) {
    StyleFixture window(QStringLiteral("Read the notes."));
    window.style->reviewRewriteResult();
    auto* sheet = window.style->rewriteSheet();
    sheet->setDraft(QString::fromUtf16(u"Read\u200B the notes."));
    StyleFixture::in<QAbstractButton>(sheet, QStringLiteral("Analyze Rewrite"))->click();
    ASSERT_TRUE(sheet->report().has_value());
    EXPECT_TRUE(StyleFixture::sheetShows(sheet, QStringLiteral("Removable hygiene residue")));
    auto* clean = StyleFixture::in<QAbstractButton>(sheet, QStringLiteral("Clean Hygiene"));
    ASSERT_TRUE(clean->isVisibleTo(sheet));
    clean->click();
    EXPECT_EQ(sheet->draft(), QStringLiteral("Read the notes."));
    ASSERT_TRUE(sheet->report().has_value()) << "analysed again by itself";
    EXPECT_EQ(QString::fromStdU16String(sheet->report()->rewrittenText), QStringLiteral("Read the notes."));
    EXPECT_FALSE(clean->isVisibleTo(sheet));
    EXPECT_TRUE(StyleFixture::in<QAbstractButton>(sheet, QStringLiteral("Accept Rewrite"))->isEnabled());

    // The next edit is not analysed by itself.
    sheet->setDraft(QStringLiteral("Read the note."));
    EXPECT_FALSE(sheet->report().has_value());
    sheet->reject();
    window.style->reviewRewriteResult();
    EXPECT_TRUE(sheet->draft().isEmpty()) << "the sheet starts empty every time";
}

}  // namespace
}  // namespace velquor::testing
