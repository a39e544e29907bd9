/*
 * Exercises the frameless window framework shared by the main window and dialogs: the pure
 * hit-test functions that map a point to a resize zone, an edge set and a cursor, and the forms
 * that act on them. Mouse events are sent straight to the widget under a point. QSignalSpy watches
 * the SystemResizeStarted and SystemMoveStarted signals the forms emit. Dialog results are read by
 * running ShowModal with a zero-delay timer that presses a key or button once the modal loop is
 * running.
 */
#include "WindowTestEnv.h"

#include "mainwindow/MainFrm.h"
#include "shell/BaseUIFrm.h"
#include "shell/HitTest.h"
#include "widgets/SkinImage.h"
#include "widgets/SknButton.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace loopconv;

namespace {

// A dialog that lets itself be maximised, as a derived window may.
class TMaximisableDialog : public TBaseUIForm {
public:
    // The shown maximise button is what lets a double-click on the title strip maximise; the plain
    // TBaseUIForm in the double-click test keeps it hidden and cannot be maximised that way.
    TMaximisableDialog() : TBaseUIForm(nullptr, {300, 340}) {
        btnMax->show();
        FormCreate();
    }
    TSkinImage* TopStrip() const { return imgTop; }
    TsknButton* CloseButton() const { return btnCloseMe; }
    TsknButton* OkButton() const { return btnOkMe; }
    TsknButton* CancelButton() const { return btnCancelMe; }
};

void SendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
    // Qt expects a move event to name no changed button while `buttons` still reports the ones
    // held; press and release name the left button.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Press at `pos` on the control, then move a little with the button held.
void PressAndDrag(QWidget* control, QPoint pos) {
    SendMouse(control, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    SendMouse(control, QEvent::MouseMove, pos + QPoint(5, 0), Qt::LeftButton);
    // After the release nothing is held, so the button set is empty.
    SendMouse(control, QEvent::MouseButtonRelease, pos + QPoint(5, 0), Qt::NoButton);
}

// The hit-test cases below show what these borders mean for an 880 by 480 client: a left band at x
// 0 to 7, a right band at x 872 to 879, a top band at y 0 to 3 and a bottom band at y 472 to 479.
// Each corner is a 16 by 16 square, so (15, 15) counts as the top-left corner although it lies
// outside both bands.
constexpr TResizeBorders kMainBorders{8, 8, 4, 8, 16, 16, 16, 16, 16, 16, 16, 16};

} // namespace

TEST(HitTest, TheZonesOfTheResizeBorders) {
    const QSize client(880, 480);
    const std::pair<QPoint, THitZone> cases[] = {
        {{3, 10}, THitZone::htTopLeft}, // a corner wins over the left and top edges
        {{15, 15}, THitZone::htTopLeft},       {{16, 2}, THitZone::htTop},
        {{870, 470}, THitZone::htBottomRight}, {{2, 470}, THitZone::htBottomLeft},
        {{870, 2}, THitZone::htTopRight},      {{879, 200}, THitZone::htRight},
        {{872, 200}, THitZone::htRight},       {{871, 200}, THitZone::htNowhere},
        {{7, 200}, THitZone::htLeft},          {{8, 200}, THitZone::htNowhere},
        {{400, 3}, THitZone::htTop},           {{400, 4}, THitZone::htNowhere},
        {{400, 472}, THitZone::htBottom},      {{400, 471}, THitZone::htNowhere},
        {{880, 200}, THitZone::htNowhere}, // right side excluded
    };
    for (const auto& [point, zone] : cases)
        EXPECT_EQ(ResizeZoneAt(point, client, kMainBorders), zone) << point.x() << "," << point.y();
    EXPECT_EQ(EdgesOfZone(THitZone::htBottomLeft), Qt::BottomEdge | Qt::LeftEdge);
    EXPECT_EQ(CursorOfZone(THitZone::htTopRight), Qt::SizeBDiagCursor);
}

TEST(HitTest, TheMainWindowResizesByItsEdgesButNotWhenMaximised) {
    TWindowTestEnv env;
    TMainForm form;
    form.show();
    QSignalSpy resizes(&form, &TBaseForm::SystemResizeStarted);
    QWidget* leftEdge = form.childAt(3, 200);
    ASSERT_NE(leftEdge, nullptr);
    // The point is mapped from form coordinates into the child's own, because the events go to
    // whatever child covers the left edge rather than to the form.
    SendMouse(leftEdge, QEvent::MouseMove, leftEdge->mapFrom(&form, QPoint(3, 200)), Qt::NoButton);
    EXPECT_EQ(form.cursor().shape(), Qt::SizeHorCursor);
    // A press at (3, 10) falls in the top-left corner square, so the resize starts with two edges,
    // although the cursor was set by a point on the plain left edge.
    SendMouse(leftEdge, QEvent::MouseButtonPress, leftEdge->mapFrom(&form, QPoint(3, 10)),
              Qt::LeftButton);
    ASSERT_EQ(resizes.count(), 1);
    EXPECT_EQ(resizes.at(0).at(0).value<Qt::Edges>(), Qt::TopEdge | Qt::LeftEdge);

    form.Maximise();
    QWidget* edge = form.childAt(3, 200);
    SendMouse(edge, QEvent::MouseMove, edge->mapFrom(&form, QPoint(3, 200)), Qt::NoButton);
    EXPECT_NE(form.cursor().shape(), Qt::SizeHorCursor);
    SendMouse(edge, QEvent::MouseButtonPress, edge->mapFrom(&form, QPoint(3, 200)), Qt::LeftButton);
    EXPECT_EQ(resizes.count(), 1) << "no resize zones when maximised";
}

TEST(TitleStrip, DragsWithinTheTop28PixelsAndNeverWhenMaximised) {
    TWindowTestEnv env;
    TMaximisableDialog dialog;
    dialog.show();
    QSignalSpy moves(&dialog, &TBaseForm::SystemMoveStarted);
    // Each PressAndDrag ends with a release, so the presses are independent; y 30 lies outside the
    // strip's draggable band and y 28 lies inside it.
    PressAndDrag(dialog.TopStrip(), {150, 30});
    EXPECT_EQ(moves.count(), 0) << "30 pixels below the top";
    PressAndDrag(dialog.TopStrip(), {150, 28});
    EXPECT_EQ(moves.count(), 1);
    dialog.Maximise();
    PressAndDrag(dialog.TopStrip(), {150, 5});
    EXPECT_EQ(moves.count(), 1) << "a maximised window does not move";
}

TEST(TitleStrip, DoubleClickMaximisesOnlyWithin28PixelsAndWithAMaximiseButton) {
    TWindowTestEnv env;
    TMaximisableDialog dialog;
    dialog.show();
    // The double-click at y 30 is ignored and the one at y 28 maximises, matching the drag band; a
    // second double-click in the band restores the designed 300 by 340 size.
    QTest::mouseDClick(dialog.TopStrip(), Qt::LeftButton, {}, {150, 30});
    EXPECT_FALSE(dialog.IsMaximised());
    QTest::mouseDClick(dialog.TopStrip(), Qt::LeftButton, {}, {150, 28});
    EXPECT_TRUE(dialog.IsMaximised());
    EXPECT_EQ(dialog.geometry(), dialog.GetWorkArea());
    QTest::mouseDClick(dialog.TopStrip(), Qt::LeftButton, {}, {150, 28});
    EXPECT_FALSE(dialog.IsMaximised());
    EXPECT_EQ(dialog.size(), QSize(300, 340));

    TBaseUIForm plain(nullptr, {300, 200}); // its maximise button is hidden
    plain.show();
    QTest::mouseDClick(plain.findChild<TSkinImage*>("imgTop"), Qt::LeftButton, {}, {150, 10});
    EXPECT_FALSE(plain.IsMaximised());
}

TEST(Dialog, EscapeAloneClosesWithCancelAndWithModifiersDoesNot) {
    TWindowTestEnv env;
    TMaximisableDialog dialog;
    bool stillOpenAfterCtrlEscape = false;
    // The zero-delay timer fires only once ShowModal's loop is running, so the keys reach a dialog
    // that is already modal; the three modified presses must leave it open before the plain Escape
    // closes it.
    QTimer::singleShot(0, &dialog, [&] {
        QTest::keyClick(&dialog, Qt::Key_Escape, Qt::ControlModifier);
        QTest::keyClick(&dialog, Qt::Key_Escape, Qt::ShiftModifier);
        QTest::keyClick(&dialog, Qt::Key_Escape, Qt::AltModifier);
        stillOpenAfterCtrlEscape = dialog.isVisible();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_TRUE(stillOpenAfterCtrlEscape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(Dialog, ButtonsGiveTheirResults) {
    TWindowTestEnv env;
    TMaximisableDialog dialog;
    const std::pair<TsknButton*, int> cases[] = {
        {dialog.OkButton(), mrOk},
        {dialog.CancelButton(), mrCancel},
        {dialog.CloseButton(), mrCancel},
    };
    for (const auto& [button, result] : cases) {
        // Each ShowModal call starts a new loop, and the queued click ends it; the close button
        // returns the same mrCancel as Cancel.
        QTimer::singleShot(0, button,
                           [button = button] { QTest::mouseClick(button, Qt::LeftButton); });
        EXPECT_EQ(dialog.ShowModal(), result) << button->objectName().toStdString();
    }
}

TEST(Outline, RoundedAndKeptInStepWithTheSize) {
    TWindowTestEnv env;
    TMainForm form;
    form.show();
    // Run once at the designed size and again after a resize, so a mask computed only at creation
    // would fail the second pass.
    const auto check = [&form] {
        const QRegion mask = form.mask();
        EXPECT_EQ(mask.boundingRect(), form.rect());
        EXPECT_FALSE(mask.contains(QPoint(1, 1))) << "corner cut off";
        EXPECT_FALSE(mask.contains(QPoint(form.width() - 2, form.height() - 2)));
        EXPECT_TRUE(mask.contains(QPoint(24, 1))) << "corner 48: the top edge starts at 24";
        EXPECT_TRUE(mask.contains(form.rect().center()));
    };
    check();
    form.resize(1000, 600);
    check();
}

TEST(MainWindow, MaximiseToTheWorkAreaSwapsTheButtonsAndRestores) {
    TWindowTestEnv env;
    TMainForm form;
    form.show();
    EXPECT_EQ(form.geometry().center(), form.GetWorkArea().center()) << "centred at first";
    const QRect normal = form.geometry();
    auto* btnMax = form.findChild<TsknButton*>("btnMax");
    auto* btnRestore = form.findChild<TsknButton*>("btnRestore");
    // Maximise and restore sit on one spot and only one is visible at a time, so childAt at that
    // spot tells which one is showing.
    ASSERT_EQ(btnMax->geometry(), btnRestore->geometry()) << "one spot";
    EXPECT_EQ(form.childAt(btnMax->geometry().center()), btnMax);
    QTest::mouseClick(btnMax, Qt::LeftButton);
    EXPECT_TRUE(form.IsMaximised());
    // The test screen is narrower than the window's minimum width, which still holds.
    const QRect work = form.GetWorkArea();
    EXPECT_EQ(form.pos(), work.topLeft());
    EXPECT_EQ(form.size(), work.size().expandedTo(form.minimumSize()));
    EXPECT_EQ(form.childAt(btnRestore->geometry().center()), btnRestore);
    QTest::mouseClick(btnRestore, Qt::LeftButton);
    EXPECT_FALSE(form.IsMaximised());
    EXPECT_EQ(form.geometry(), normal);
    EXPECT_EQ(form.childAt(btnMax->geometry().center()), btnMax);
}

TEST(MainWindow, DoubleClickOnTheTitleBandBelow28PixelsDoesNotMaximise) {
    TWindowTestEnv env;
    TMainForm form;
    form.show();
    auto* top = form.findChild<TSkinImage*>("imgTop");
    // The main window's title band follows the same limit as the dialog's: y 30 is past 28 pixels
    // and y 20 is inside them.
    QTest::mouseDClick(top, Qt::LeftButton, {}, {400, 30});
    EXPECT_FALSE(form.IsMaximised());
    QTest::mouseDClick(top, Qt::LeftButton, {}, {400, 20});
    EXPECT_TRUE(form.IsMaximised());
}

TEST(MainWindow, DesignGeometryAt96PixelsPerInch) {
    TWindowTestEnv env;
    TMainForm form;
    ASSERT_EQ(form.PixelsPerInch(), 96);
    EXPECT_EQ(form.size(), QSize(880, 480));
    EXPECT_EQ(form.minimumSize(), QSize(824, 400));
    EXPECT_EQ(form.findChild<QWidget*>("pnlClient")->geometry(), QRect(14, 74, 856, 281));
    EXPECT_EQ(form.findChild<QWidget*>("pnlLeft")->width(), 507);
    EXPECT_EQ(form.findChild<QWidget*>("btnCloseMe")->geometry(), QRect(847, 8, 17, 17));
    form.show();
    form.resize(1000, 560);
    // Growing from 880 by 480 to 1000 by 560 adds 120 across and 80 down: the close button moves
    // right by 120 and the client panel grows by 120 by 80, so the panel is anchored on all four
    // sides.
    EXPECT_EQ(form.findChild<QWidget*>("btnCloseMe")->geometry(), QRect(967, 8, 17, 17))
        << "anchored to the right";
    EXPECT_EQ(form.findChild<QWidget*>("pnlClient")->geometry(), QRect(14, 74, 976, 361));
    EXPECT_EQ(form.findChild<QWidget*>("btnConvert")->geometry(), QRect(820, 480, 122, 52));
    EXPECT_EQ(form.findChild<QWidget*>("btnAdd")->pos(), QPoint(22, 31));
}
