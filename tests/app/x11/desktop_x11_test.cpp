// The window on a real X server with a window manager that draws frames
// (openbox, under app/x11/with_x_server): what the offscreen platform cannot
// show.
#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include "app/form_forward.h"
#include "app/form_main.h"
#include "app/form_report.h"
#include "app/print_sub.h"
#include "../app_fixture.h"

using namespace vorkelan;
using namespace vorkelan::test;

namespace {

// A top-level window of one colour.
void paintPlain(QWidget& window, const QColor& colour, QSize size)
{
    window.setAutoFillBackground(true);
    QPalette p = window.palette();
    p.setColor(QPalette::Window, colour);
    window.setPalette(p);
    window.setFixedSize(size);
}

// Pixels of image in colour.
int pixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) ++count;
    return count;
}

}  // namespace

class DesktopX11Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QString("xcb")); }

    // The capture is the window's own image: the part off the screen and the
    // part under another window come out as the window draws them.
    void captureTakesTheWindowsOwnPixels()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QWidget window;
        paintPlain(window, Qt::green, {400, 200});
        window.move(screen.right() - 200, 100);  // its right half lies off the screen
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget cover;
        paintPlain(cover, Qt::red, {150, 150});
        cover.move(window.x() + 20, window.y() + 20);
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        QTest::qWait(200);
        QVERIFY2(window.frameGeometry().right() > screen.right(), "the window manager kept the window on the screen");
        QVERIFY(cover.frameGeometry().intersects(window.geometry()));

        const QImage image = PressAltPrintScreen(&window);
        QCOMPARE(pixelsOf(image, Qt::black), 0);  // what lies off the screen
        QCOMPARE(pixelsOf(image, Qt::red), 0);    // the window over it
        QCOMPARE(image.size(), window.size() * window.devicePixelRatio());
        QCOMPARE(pixelsOf(image, Qt::green), image.width() * image.height());
        QCOMPARE(QGuiApplication::clipboard()->image().size(), image.size());
    }

    // The window, menu bar included, appears centred by its frame and stays
    // where it appeared: the placement at the first activation finds nothing
    // to change.
    void centredByItsFrameFromTheStart()
    {
        QTemporaryDir dir;
        Forms forms = CreateForms(startupIn(dir));
        TFormMain& f = *forms.FormMain;
        f.winId();
        struct FirstExposure : QObject {
            TFormMain* form;
            std::optional<QPoint> at;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Expose && !at) at = form->frameGeometry().topLeft();
                return false;
            }
        } firstExposure;
        firstExposure.form = &f;
        f.windowHandle()->installEventFilter(&firstExposure);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTRY_VERIFY(f.State().FirstActivationDone);
        QTest::qWait(300);

        // The window is its client area and the menu bar above it, framed.
        QCOMPARE(f.size(), QSize(525, f.MainMenu1->height() + 243));
        const QRect frame = f.frameGeometry();
        QVERIFY2(frame.height() > f.height(), "no frame around the window");
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(frame.topLeft(), area.topLeft() + QPoint((area.width() - frame.width()) / 2,
                                                          (area.height() - frame.height()) / 2));
        QVERIFY(firstExposure.at);
        QCOMPARE(*firstExposure.at, frame.topLeft());
        f.close();
    }

    // Framed by the window manager, the two forward windows opened from
    // their menu entries stand side by side, neither over the other, both
    // wholly in the work area: the first centred over the main window, the
    // second beside it.
    void forwardWindowsOpenSideBySide()
    {
        QTemporaryDir dir;
        Forms forms = CreateForms(startupIn(dir));
        TFormMain& f = *forms.FormMain;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTRY_VERIFY(f.State().FirstActivationDone);
        f.ForwardOnEllipsoid1->trigger();
        FormForward& first = *forms.FormForwardOnEllipsoid;
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QTRY_VERIFY(first.frameGeometry().height() > first.height());
        f.ForwardInSpace1->trigger();
        FormForward& second = *forms.FormForwardInSpace;
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QTRY_VERIFY(second.frameGeometry().height() > second.height());
        QTest::qWait(300);

        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect one = first.frameGeometry(), two = second.frameGeometry();
        QVERIFY2(!one.intersects(two), qPrintable(QString("(%1,%2) over (%3,%4)")
                                                       .arg(two.x()).arg(two.y()).arg(one.x()).arg(one.y())));
        QVERIFY(area.contains(one));
        QVERIFY(area.contains(two));
        QVERIFY((one.center() - f.frameGeometry().center()).manhattanLength() <= 2);
        f.close();
    }
};

QTEST_MAIN(DesktopX11Test)
#include "desktop_x11_test.moc"
