// The text workspace as a person sees it: the action row, the panes and the report panel over a
// real model, read by accessible name.
#include "tests/support/TemporaryDirectory.h"
#include "tests/ui/ViewTestSupport.h"
#include "ui/common/ElidedLabel.h"
#include "ui/common/ViewColors.h"
#include "ui/report/StatsPanel.h"
#include "ui/text/PlainTextPreview.h"
#include "ui/text/SelectableTextEditor.h"
#include "ui/text/TextActionRow.h"
#include "ui/text/TextBeforeAfterView.h"
#include "ui/text/TextWorkspace.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

namespace velquor::testing {
namespace {

QString statistic(const WindowFixture& window, const QString& label) {
    auto* value = window.named<QLabel>(label);
    return value ? value->text() : QStringLiteral("<missing>");
}

QAction* option(const WindowFixture& window, const QString& label) {
    for (QAction* action : window.view.textWorkspace()->actionRow()->optionsMenu()->actions()) {
        if (action->text() == label) return action;
    }
    return nullptr;
}

int analysesDuring(app::AppModel& model, const std::function<void()>& act) {
    int analyses = 0;
    const auto connection = QObject::connect(&model, &app::AppModel::textAnalysisApplied, [&] { ++analyses; });
    act();
    QObject::disconnect(connection);
    return analyses;
}

// Copy, save and the badge wait for a cleaned text; the report for any input.
TEST(TextWorkspace, EmptyInputShowsOnlyTheEmptyStateAndAnEmptyCleanedTextNothingToCopy) {
    WindowFixture window;
    EXPECT_TRUE(
        window.shows(QStringLiteral("Paste or drop text to inspect cleaning, privacy, Unicode, and style signals.")));
    EXPECT_FALSE(window.shows(QStringLiteral("Report")));
    EXPECT_FALSE(window.shows(QStringLiteral("Applied changes")));

    window.model.loadDroppedText(QStringLiteral("   \u200B  "));
    ASSERT_TRUE(window.model.cleanedText().isEmpty());
    EXPECT_FALSE(window.named<QAbstractButton>(QStringLiteral("Copy"))->isEnabled());
    EXPECT_FALSE(window.named<QAbstractButton>(QStringLiteral("Save cleaned"))->isEnabled());
    EXPECT_FALSE(window.shows(QStringLiteral("Verified")));
    EXPECT_FALSE(window.shows(QStringLiteral("Check output")));

    window.model.loadDroppedText(QStringLiteral("hello"));
    EXPECT_TRUE(window.shows(QStringLiteral("Report")));
    EXPECT_EQ(statistic(window, QStringLiteral("Applied changes")), QStringLiteral("0"));
    EXPECT_TRUE(window.named<QAbstractButton>(QStringLiteral("Copy"))->isEnabled());
    EXPECT_TRUE(window.shows(QStringLiteral("Verified")));
}

TEST(TextWorkspace, HighlightChangesOffHidesTheCountWithoutReinspecting) {
    WindowFixture window;
    window.model.loadDroppedText(QStringLiteral("a\u00A0b\u2007c"));
    ASSERT_EQ(window.model.cleanedChangedOffsets().size(), 2U);
    const auto count = QString::number(window.model.cleanedChangedOffsets().size()) + QStringLiteral(" highlighted");
    EXPECT_TRUE(window.shows(count));
    const int analyses =
        analysesDuring(window.model, [&] { option(window, QStringLiteral("Highlight changes"))->trigger(); });
    EXPECT_EQ(analyses, 0);
    EXPECT_FALSE(window.model.highlightChanges());
    EXPECT_FALSE(window.shows(count));
    EXPECT_TRUE(window.view.textWorkspace()->beforeAfter()->newTextPreview()->editor()->highlights().empty());
}

TEST(TextWorkspace, EachCleaningOptionReinspectsAtOnce) {
    WindowFixture window;
    window.model.loadDroppedText(QStringLiteral("\u201Cquoted\u201D"));
    for (const char* label : {"Remove unsafe Unicode", "Normalize whitespace", "Strip URL tracking",
                              "Normalize punctuation", "Flatten Markdown", "Unwrap paragraphs", "ASCII only"}) {
        QAction* toggle = option(window, QString::fromLatin1(label));
        ASSERT_NE(toggle, nullptr) << label;
        EXPECT_EQ(analysesDuring(window.model, [&] { toggle->trigger(); }), 1) << label;
    }
    EXPECT_EQ(window.model.cleanedText(), QStringLiteral("\"quoted\"")) << "punctuation and ASCII are on now";
}

TEST(TextWorkspace, RevertIsShownAfterApplyUntilRevertOrLoad) {
    WindowFixture window;
    window.model.loadDroppedText(QStringLiteral("a\u200Bb"));
    EXPECT_FALSE(window.shows(QStringLiteral("Revert")));
    auto* apply = window.named<QAbstractButton>(QStringLiteral("Apply"));
    ASSERT_TRUE(apply->isEnabled());
    apply->click();
    EXPECT_EQ(window.model.inputText(), QStringLiteral("ab"));
    EXPECT_FALSE(apply->isEnabled()) << "nothing left to apply";
    window.named<QAbstractButton>(QStringLiteral("Revert"))->click();
    EXPECT_EQ(window.model.inputText(), QStringLiteral("a\u200Bb"));
    EXPECT_FALSE(window.shows(QStringLiteral("Revert")));
    apply->click();
    EXPECT_TRUE(window.shows(QStringLiteral("Revert")));
    window.model.loadDroppedText(QStringLiteral("new"));
    EXPECT_FALSE(window.shows(QStringLiteral("Revert")));
    EXPECT_EQ(window.named<ui::ElidedLabel>(QStringLiteral("Text status"))->fullText(),
              QStringLiteral("Loaded dropped text."));
}

TEST(TextWorkspace, CrLfOnlyChangeCountsOneAndShowsItsExample) {
    WindowFixture window;
    window.model.loadDroppedText(QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(statistic(window, QStringLiteral("Applied changes")), QStringLiteral("1"));
    EXPECT_EQ(statistic(window, QStringLiteral("Changed")), QStringLiteral("Yes"));
    EXPECT_TRUE(window.shows(QStringLiteral("Example: <carriage return> becomes <line break>")));
    EXPECT_TRUE(window.shows(QStringLiteral("Second cleaning pass matched")));
}

TEST(TextWorkspace, UncheckingACategoryKeepsItsRowAndLowersAppliedChanges) {
    WindowFixture window;
    window.model.loadDroppedText(QStringLiteral("a\u200Bb and c"));
    const QString before = statistic(window, QStringLiteral("Applied changes"));
    auto* toggle = window.named<QCheckBox>(QStringLiteral("Hidden and control Unicode"));
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    settle();
    EXPECT_FALSE(window.model.removeUnsafeUnicode());
    EXPECT_LT(statistic(window, QStringLiteral("Applied changes")).toInt(), before.toInt());
    auto* row = window.named<QCheckBox>(QStringLiteral("Hidden and control Unicode"));
    ASSERT_NE(row, nullptr) << "the row stays in the review";
    EXPECT_FALSE(row->isChecked());
    EXPECT_FALSE(option(window, QStringLiteral("Remove unsafe Unicode"))->isChecked());
}

TEST(TextWorkspace, TwoHighRiskMatchesInOneFindingShowTwoHigh) {
    WindowFixture window;
    window.model.loadDroppedText(QStringLiteral("AKIAIOSFODNN7EXAMPLE and AKIAIOSFODNN7EXAMPLF"));
    window.view.textWorkspace()->statsPanel()->setSelectedTab(ui::TextReportTab::privacy);
    EXPECT_EQ(window.named<QLabel>(QStringLiteral("High-risk matches"))->text(), QStringLiteral("2 high"));
    EXPECT_EQ(statistic(window, QStringLiteral("Privacy findings")), QStringLiteral("1"));
    EXPECT_TRUE(window.shows(QStringLiteral("AWS access key, High, 2 occurrences")));
    // The severity reads in red, also inside the row's button.
    const auto red = ui::ViewColors::of(window.view.palette()).red;
    bool found = false;
    for (auto* label : window.named(QStringLiteral("AWS access key, High, 2 occurrences"))->findChildren<QLabel*>()) {
        if (label->text() != QStringLiteral("High")) continue;
        found = true;
        EXPECT_EQ(label->palette().color(label->foregroundRole()), red);
    }
    EXPECT_TRUE(found);
}

TEST(TextWorkspace, UnicodeIssuesCountDistinctScalarsAndARowCyclesItsOccurrences) {
    WindowFixture window;
    const QString text = QStringLiteral("a\u200Bb\u200Bc\u200Dd");
    window.model.loadDroppedText(text);
    EXPECT_EQ(statistic(window, QStringLiteral("Unicode issues")), QStringLiteral("2"));
    window.view.textWorkspace()->statsPanel()->setSelectedTab(ui::TextReportTab::unicode);
    auto* row = window.named<QAbstractButton>(QStringLiteral("Invisible, U+200B, 2 occurrences"));
    ASSERT_NE(row, nullptr);
    auto* editor = window.view.textWorkspace()->beforeAfter()->originalEditor()->textView();
    std::vector<int> starts;
    for (int click = 0; click < 3; ++click) {
        row->click();
        starts.push_back(editor->textCursor().selectionStart());
        EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("\u200B"));
    }
    EXPECT_EQ(starts, (std::vector<int>{1, 3, 1}));
    EXPECT_TRUE(editor->hasFocus());
}

TEST(TextWorkspace, AChangeRowSelectsItsChangesAndTheStatusSaysWhich) {
    WindowFixture window;
    window.model.loadDroppedText(QStringLiteral("one\r\ntwo\u200Bthree"));
    auto* select = window.named<QAbstractButton>(QStringLiteral("Select Hidden and control Unicode in Original Text"));
    ASSERT_NE(select, nullptr);
    select->click();
    auto* editor = window.view.textWorkspace()->beforeAfter()->originalEditor()->textView();
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("\u200B")) << "after the CRLF, on the right unit";
    EXPECT_FALSE(window.named<ui::ElidedLabel>(QStringLiteral("Text status"))->fullText().isEmpty());
}

TEST(TextWorkspace, ClipboardFindingsAppearUnderPrivacyAfterInspectingTheClipboard) {
    WindowFixture window;
    auto* data = new QMimeData;
    data->setText(QStringLiteral("plain words"));
    data->setHtml(QStringLiteral("<p>plain words<span style=\"display:none\">secret</span></p>"));
    QApplication::clipboard()->setMimeData(data);
    window.named<QAbstractButton>(QStringLiteral("Inspect clipboard"))->click();
    window.view.textWorkspace()->statsPanel()->setSelectedTab(ui::TextReportTab::privacy);
    ASSERT_FALSE(window.model.clipboardFindings().isEmpty()) << "an HTML flavour is always named";
    EXPECT_TRUE(window.shows(QStringLiteral("Clipboard flavors")));
    for (const QString& finding : window.model.clipboardFindings()) {
        bool listed = false;
        for (auto* line : window.view.findChildren<QLabel*>())
            listed = listed || (line->text() == finding && line->isVisibleTo(&window.view));
        EXPECT_TRUE(listed) << finding.toStdString();
    }
    window.model.loadDroppedText(QStringLiteral("other"));
    EXPECT_FALSE(window.shows(QStringLiteral("Clipboard flavors")));
}

TEST(TextWorkspace, TheStatusIsOneLineShortenedInTheMiddle) {
    WindowFixture window;
    auto* status = window.named<ui::ElidedLabel>(QStringLiteral("Text status"));
    const QString longName = QStringLiteral("start-") + QString(300, QChar(u'x')) + QStringLiteral("-end\nnext");
    status->setFullText(longName);
    EXPECT_EQ(status->fullText(), QStringLiteral("start-") + QString(300, QChar(u'x')) + QStringLiteral("-end next"));
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("start-")));
    EXPECT_TRUE(status->text().endsWith(QStringLiteral("end next")));
    EXPECT_LT(status->text().size(), status->fullText().size());
}

void drop(ui::TextBeforeAfterView& target, QMimeData& data) {
    const QPointF inside(10, 10);
    QDragEnterEvent enter(inside.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    EXPECT_TRUE(target.isDropTargeted());
    QDropEvent dropped(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &dropped);
    EXPECT_FALSE(target.isDropTargeted());
    QCoreApplication::processEvents();
}

TEST(TextWorkspace, DropsPreferTextOverTheFileAndLoadAFileOnItsOwn) {
    WindowFixture window;
    TemporaryDirectory folder;
    const QString file = QString::fromStdString((folder.path() / "notes.txt").string());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("from the file\n");
    out.close();
    auto& target = *window.view.textWorkspace()->beforeAfter();

    QMimeData both;
    both.setText(QStringLiteral("dropped words"));
    both.setUrls({QUrl::fromLocalFile(file)});
    drop(target, both);
    EXPECT_EQ(window.model.inputText(), QStringLiteral("dropped words"));

    QMimeData onlyFile;
    onlyFile.setUrls({QUrl::fromLocalFile(file)});
    drop(target, onlyFile);
    EXPECT_EQ(window.model.inputText(), QStringLiteral("from the file\n"));
    EXPECT_EQ(window.named<ui::ElidedLabel>(QStringLiteral("Text status"))->fullText(),
              QStringLiteral("Loaded notes.txt."));

    QMimeData notUtf8;
    notUtf8.setData(QStringLiteral("text/plain"), QByteArray("\xff\xfe\x80", 3));
    drop(target, notUtf8);
    EXPECT_EQ(window.model.inputText(), QStringLiteral("from the file\n")) << "a drop that is no text is ignored";
}

TEST(TextWorkspace, ShortcutsCopyApplyAndSwitchWorkspaces) {
    WindowFixture window;
    window.model.loadDroppedText(QStringLiteral("x\u200By"));
    auto* editor = window.view.textWorkspace()->beforeAfter()->originalEditor()->textView();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("xy"));
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(window.model.inputText(), QStringLiteral("xy")) << "applied, and no line break typed";

    window.view.textWorkspace()->statsPanel()->setSelectedTab(ui::TextReportTab::unicode);
    QTest::keyClick(editor, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(window.model.selectedTab(), app::WorkspaceTab::files);
    EXPECT_EQ(window.view.textWorkspace(), nullptr);
    QTest::keyClick(window.view.workspace(), Qt::Key_1, Qt::ControlModifier);
    ASSERT_NE(window.view.textWorkspace(), nullptr);
    EXPECT_EQ(window.view.textWorkspace()->statsPanel()->selectedTab(), ui::TextReportTab::changes)
        << "a new text workspace starts at Changes";
    EXPECT_EQ(window.view.textWorkspace()->beforeAfter()->originalEditor()->text(), QStringLiteral("xy"));
}

TEST(TextWorkspace, EveryControlHasAnAccessibleNameAndTakesTabFocus) {
    WindowFixture window;
    window.model.loadDroppedText(QStringLiteral("a\u200Bb https://x.org/?utm_source=z AKIAIOSFODNN7EXAMPLE"));
    for (auto* button : window.view.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window.view)) continue;
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->metaObject()->className();
        // Tab reaches a segmented picker at its selected segment; the arrow keys move between them.
        if (button->group() && button->group()->exclusive() && !button->isChecked()) continue;
        EXPECT_NE(button->focusPolicy() & Qt::TabFocus, 0) << button->accessibleName().toStdString();
    }
    for (const char* name : {"Choose text", "Inspect clipboard", "Clean clipboard", "Options", "Apply", "Copy",
                             "Save cleaned", "Text status", "Mode", "Text", "Files", "Original Text", "New Text"}) {
        EXPECT_TRUE(window.shows(QString::fromLatin1(name))) << name;
    }
}

}  // namespace
}  // namespace velquor::testing
