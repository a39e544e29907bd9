/*
 * Tests the overwrite prompt. The file name is put into the caption's %s, whether the caption is
 * English or translated. The form keeps its design height while the wrapped prompt takes up to two
 * lines, and grows by whole line heights beyond that. Every way of closing it maps to one
 * TOverwriteFlag, which ShowOverwritePrompt returns.
 */
#include "dialogs/OverwriteFrm.h"
#include "widgets/SknButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace loopconv;

namespace {

class OverwritePrompt : public ::testing::Test {
protected:
    static int Lines(const TOverwriteForm& form) {
        // Label height over line spacing, rounded down: a label 48 pixels high with 16-pixel lines
        // counts as 3 lines.
        return form.Prompt()->height() / form.Prompt()->fontMetrics().lineSpacing();
    }
    // Every shown line fits the label, and the label ends above the buttons.
    static void ExpectReadable(const TOverwriteForm& form) {
        const QLabel* prompt = form.Prompt();
        // The form wraps by putting newlines into the text, so each piece between them must fit
        // the label's width.
        for (const QString& line : prompt->text().split('\n'))
            EXPECT_LE(prompt->fontMetrics().horizontalAdvance(line), prompt->width())
                << line.toStdString();
        const auto* yes = form.findChild<TsknButton*>("btnOkMe");
        EXPECT_LE(prompt->geometry().bottom(), yes->geometry().top());
        EXPECT_LE(yes->geometry().bottom(), form.height());
    }
};

TEST_F(OverwritePrompt, ShortPathKeepsTheDesignHeight) {
    TOverwriteForm plain;
    const int designHeight = plain.height();
    // The design height is 160 scaled as the form scales its other sizes.
    EXPECT_EQ(designHeight, plain.Scaled(160));
    TOverwriteForm form;
    form.SetFileName("/tmp/out/clip.mp4");
    EXPECT_EQ(form.Prompt()->text(), "File \"/tmp/out/clip.mp4\" already exists, overwrite it?");
    EXPECT_LE(Lines(form), 2);
    EXPECT_EQ(form.height(), designHeight);
    EXPECT_EQ(form.windowTitle(), "Confirm Overwrite");
    EXPECT_EQ(form.findChild<TsknButton*>("btnOkMe")->text(), "Yes");
    EXPECT_EQ(form.findChild<TsknButton*>("btnCancelMe")->text(), "No");
    ExpectReadable(form);
}

TEST_F(OverwritePrompt, PathOfFourLinesMakesItTwoLinesTaller) {
    const int designHeight = TOverwriteForm().height();
    QString path = QStringLiteral("/home/someone/videos");
    // Lengthens the path one folder per attempt until the prompt takes four lines; 40 attempts
    // bound the loop, and a step that jumps past four lines fails the ASSERT below.
    for (int attempt = 0; attempt < 40; ++attempt) {
        TOverwriteForm form;
        form.SetFileName(path + "/clip.mp4");
        if (Lines(form) < 4) {
            path += QStringLiteral("/holiday-archive");
            continue;
        }
        ASSERT_EQ(Lines(form), 4) << path.toStdString();
        const int lineHeight = form.Prompt()->fontMetrics().lineSpacing();
        EXPECT_EQ(form.height(), designHeight + 2 * lineHeight);
        // Newlines and spaces are dropped from both sides, so only the characters that must
        // survive wrapping are compared.
        EXPECT_EQ(
            form.Prompt()->text().remove('\n').remove(' '),
            QString("File \"%1/clip.mp4\" already exists, overwrite it?").arg(path).remove(' '));
        ExpectReadable(form);
        return;
    }
    FAIL() << "no path of four lines";
}

TEST_F(OverwritePrompt, TranslatedCaptionTakesThePathToo) {
    TOverwriteForm form;
    // A caption set on the label stands for a translation; SetFileName must fill its %s instead of
    // rebuilding the English text.
    form.Prompt()->setText(QStringLiteral("Datei \"%s\" ersetzen?"));
    form.SetFileName("/tmp/a.avi");
    EXPECT_EQ(form.Prompt()->text(), "Datei \"/tmp/a.avi\" ersetzen?");
}

TEST_F(OverwritePrompt, EveryWayOfClosingGivesItsAnswer) {
    struct TCase {
        const char* Button; // nullptr: Escape
        TOverwriteFlag Answer;
    };
    for (const TCase& c :
         {TCase{"btnOkMe", TOverwriteFlag::owOverwrite}, TCase{"btnCancelMe", TOverwriteFlag::owNo},
          TCase{"btnAll", TOverwriteFlag::owOverwriteAll},
          TCase{"btnCancel", TOverwriteFlag::owCancel},
          TCase{"btnCloseMe", TOverwriteFlag::owCancel},
          TCase{nullptr, TOverwriteFlag::owCancel}}) {
        // The timer fires inside ShowOverwritePrompt's modal loop and closes the form the way this
        // case names.
        QTimer::singleShot(0, [c] {
            auto* form = qobject_cast<TOverwriteForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            if (!c.Button)
                return QTest::keyClick(form, Qt::Key_Escape);
            auto* button = form->findChild<TsknButton*>(c.Button);
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        });
        // The close button and Escape give owCancel, the same answer as btnCancel, while
        // btnCancelMe means No.
        EXPECT_EQ(ShowOverwritePrompt("/tmp/x.avi"), c.Answer) << (c.Button ? c.Button : "Escape");
    }
}

} // namespace
