// `./dev screenshots`: the application's window (empty, then over a sample text, in a light and a
// dark palette, its style report over templated prose, its file workspace) and its settings window, built from the same
// shell library as `velquor`, shown on the X server of xvfb-run and saved as PNG files.
#include "app/AppModel.h"
#include "app/shell/AppIconLoader.h"
#include "app/shell/MainWindow.h"
#include "app/shell/SettingsWindow.h"

#include "ui/common/WidgetDesktop.h"
#include "ui/report/StatsPanel.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPalette>
#include <QStyleFactory>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>

namespace {

bool save(QWidget& widget, const QString& path) {
    if (widget.grab().save(path, "PNG")) {
        std::printf("%s\n", qUtf8Printable(path));
        return true;
    }
    std::fprintf(stderr, "velquor_screenshots: could not write %s\n", qUtf8Printable(path));
    return false;
}

// Lets the windows lay out and paint, and a background analysis finish.
void settle() {
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    QThreadPool::globalInstance()->waitForDone();
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
}

// Built from a button and a window colour, so that the bevel shades (which mark the selected
// segment) are dark too.
QPalette darkPalette() {
    QPalette palette(QColor(55, 55, 60), QColor(40, 40, 44));
    palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
    palette.setColor(QPalette::Base, QColor(28, 28, 30));
    palette.setColor(QPalette::AlternateBase, QColor(45, 45, 50));
    palette.setColor(QPalette::Text, QColor(230, 230, 230));
    palette.setColor(QPalette::Button, QColor(55, 55, 60));
    palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 155));
    palette.setColor(QPalette::Highlight, QColor(10, 132, 255));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    return palette;
}

// A text with something of each kind the report shows: a zero-width space, curly quotes, a
// tracked link, an access key, an address, a line break of each kind and tag characters.
const QString sampleText = QString::fromUtf16(
    u"Hello\u200B world, \u201Cquoted\u201D text.\nSee https://example.com/page?utm_source=news&id=4 and "
    u"key AKIAIOSFODNN7EXAMPLE at 192.168.1.20.\r\nHi\U000E006E\U000E006F there.\n");

// Prose written to a template: stock openers, transitions and vocabulary, for the style report.
const QString templatedText = QStringLiteral(
    "In today's fast-paced world, it is important to note that privacy matters. Moreover, we must delve "
    "into the rich tapestry of data. Furthermore, this is not just a tool, it is a journey. In conclusion, "
    "embracing privacy is crucial. Additionally, it plays a pivotal role in fostering trust.\n\nOverall, the "
    "landscape is ever-evolving. Ultimately, navigating it is key. Notably, it's worth noting that seamless "
    "solutions unlock robust potential.\n");

}  // namespace

int main(int argc, char** argv) {
    using namespace velquor;
    if (argc != 2) {
        std::fputs("usage: velquor_screenshots FOLDER\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    // The same style in both pictures, so that they differ only by palette.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationDisplayName(QStringLiteral("Velquor"));
    if (const auto icon = shell::AppIconLoader::image()) QApplication::setWindowIcon(*icon);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) return 1;

    ui::WidgetDesktop desktop;
    app::AppModel model(desktop);
    shell::MainWindow window(model, desktop);
    window.resize(window.minimumSize());
    window.showVelquorWindow();
    shell::SettingsWindow& settings = window.settingsWindow();
    settings.show();

    settle();
    const auto shoot = [&](QWidget& widget, const char* name) {
        return save(widget, folder.filePath(QString::fromLatin1(name)));
    };
    bool saved = shoot(window, "main-window.png") && shoot(settings, "settings.png");
    settings.hide();
    model.loadDroppedText(sampleText);
    settle();
    saved = saved && shoot(window, "text-light.png");
    QApplication::setPalette(darkPalette());
    settle();
    saved = saved && shoot(window, "text-dark.png");
    QApplication::setPalette(QPalette());
    settle();
    model.loadDroppedText(templatedText);
    settle();
    if (auto* panel = window.findChild<ui::StatsPanel*>()) panel->setSelectedTab(ui::TextReportTab::style);
    settle();
    saved = saved && shoot(window, "style.png");
    model.setSelectedTab(app::WorkspaceTab::files);
    settle();
    saved = saved && shoot(window, "files.png");
    const int status = saved ? 0 : 1;
    return status;
}
