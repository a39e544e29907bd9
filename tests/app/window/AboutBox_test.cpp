/*
 * Builds the about box in a test window environment and checks both its fixed layout and how its
 * two link labels behave. The labels show each address with the query part stripped, while a click
 * must open the full address. A URL recorder stands in for the browser by taking over https for
 * the duration of the clicks.
 */
#include "WindowTestEnv.h"

#include "dialogs/AboutFrm.h"
#include "shell/AppUrls.h"
#include "widgets/LinkLabel.h"
#include "widgets/SkinImage.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace loopconv;

TEST(AboutBox, LinksShowTheAddressWithoutItsQueryAndOpenItInFull) {
    TWindowTestEnv env;
    TAboutForm about;
    about.show();
    auto* support = about.findChild<TLinkLabel*>("ulblHp");
    auto* purchase = about.findChild<TLinkLabel*>("ulblBuy");
    const std::string supportUrl = env.App->GetSupportUrl();
    // Without a query the stripped and full forms would be equal, and the test could not tell them
    // apart.
    ASSERT_NE(supportUrl.find('?'), std::string::npos) << "the test needs a query part";
    EXPECT_EQ(support->text().toStdString(), "Support: " + StripUrlQuery(supportUrl));
    EXPECT_EQ(purchase->text().toStdString(),
              "Purchase: " + StripUrlQuery(env.App->GetPurchaseUrl()));

    TUrlRecorder browser;
    QDesktopServices::setUrlHandler("https", &browser, "Open");
    QTest::mouseClick(support, Qt::LeftButton, {}, support->rect().center());
    QTest::mouseClick(purchase, Qt::LeftButton, {}, purchase->rect().center());
    // Handlers registered with QDesktopServices are process-wide, so this one is removed before
    // any other test runs.
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(browser.Opened.size(), 2);
    EXPECT_EQ(browser.Opened[0].toString().toStdString(), supportUrl);
    EXPECT_EQ(browser.Opened[1].toString().toStdString(), env.App->GetPurchaseUrl());
}

TEST(AboutBox, DesignPlacesVersionAndCentredLinks) {
    TWindowTestEnv env;
    TAboutForm about;
    EXPECT_EQ(about.size(), QSize(438, 337));
    EXPECT_EQ(about.findChild<QLabel*>("lblVersion")->text(), "Ver " LOOPCAST_VERSION);
    EXPECT_EQ(about.findChild<QWidget*>("Image1")->geometry(), QRect(26, 45, 387, 85));
    for (const char* name : {"ulblHp", "ulblBuy"}) {
        const QWidget* link = about.findChild<QWidget*>(name);
        // Each link is centred horizontally: its left edge sits half the spare width in from the
        // box's left side.
        EXPECT_EQ(link->x(), (about.width() - link->width()) / 2) << name;
        EXPECT_LE(link->width(), 387) << name;
    }
    EXPECT_TRUE(about.findChild<QWidget*>("btnOkMe")->isHidden());
    EXPECT_TRUE(about.findChild<QWidget*>("btnCancelMe")->isHidden());
}
