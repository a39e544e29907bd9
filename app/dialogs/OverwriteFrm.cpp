#include "dialogs/OverwriteFrm.h"

#include "shell/SkinArt.h"
#include "shell/UIUtils.h"
#include "widgets/Anchors.h"
#include "widgets/SkinImage.h"
#include "widgets/SknButton.h"

#include <QLabel>
#include <QStyle>
#include <QTextLayout>

namespace loopconv {

namespace {

// The design's client height is 147, but its minimum height of 160 wins.
constexpr int kClientWidth = 418;
constexpr int kClientHeight = 160;
constexpr int kPromptWidth = 313;
constexpr const char* kPromptText = "File \"%s\" already exists, overwrite it?";

// The prompt broken into lines as wide as the label. Paths have few spaces, so a line may
// also break inside a word; the label shows exactly these lines, so the measured height is
// the shown one.
QStringList WrapLines(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

TOverwriteForm::TOverwriteForm(QWidget* owner) : TBaseUIForm(owner, {kClientWidth, kClientHeight}) {
    setObjectName("OverwriteForm");
    // The frame's own minimum is for larger dialogs.
    setMinimumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);
    SetCaption(QStringLiteral("Confirm Overwrite"));
    CreateControls();
    FormCreate();
    LoadSkinFiles();
}

void TOverwriteForm::CreateControls() {
    Image1 = NewSkinImage(this, "Image1", QString(), {28, 48, 32, 32}, 0);
    Image1->SetPicture(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    lblPrompt = new QLabel(QString::fromLatin1(kPromptText), this);
    lblPrompt->setObjectName("lblPrompt");
    lblPrompt->setStyleSheet(QStringLiteral("color: black;"));
    lblPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPrompt->setGeometry(72, 56, kPromptWidth, lblPrompt->fontMetrics().lineSpacing());
    // The frame's own pair becomes Yes and No; "Yes to all" and "Cancel" join them in one row.
    btnOkMe->setGeometry(42, 103, 71, 23);
    btnCancelMe->setGeometry(130, 103, 71, 23);
    btnAll = NewAnswerButton("btnAll", QStringLiteral("Yes to all"), 218,
                             TOverwriteFlag::owOverwriteAll);
    btnCancel =
        NewAnswerButton("btnCancel", QStringLiteral("Cancel"), 306, TOverwriteFlag::owCancel);
    // The row stays under the prompt when a long path makes the dialog taller.
    for (TsknButton* button : {btnOkMe, btnCancelMe, btnAll, btnCancel})
        SetAnchors(button, akLeft | akBottom);
    disconnect(btnOkMe, &TsknButton::clicked, this, nullptr);
    disconnect(btnCancelMe, &TsknButton::clicked, this, nullptr);
    connect(btnOkMe, &TsknButton::clicked, this, [this] {
        FAnswer = TOverwriteFlag::owOverwrite;
        SetModalResult(mrOk);
    });
    connect(btnCancelMe, &TsknButton::clicked, this, [this] {
        FAnswer = TOverwriteFlag::owNo;
        SetModalResult(mrOk);
    });
}

void TOverwriteForm::LoadLanguage() {
    TBaseUIForm::LoadLanguage();
    btnOkMe->setText(QStringLiteral("Yes"));
    btnCancelMe->setText(QStringLiteral("No"));
}

TsknButton* TOverwriteForm::NewAnswerButton(const char* name, const QString& caption, int left,
                                            TOverwriteFlag answer) {
    TsknButton* button = NewSkinButton(this, name, "button", {left, 103, 71, 23}, 0);
    button->setText(caption);
    button->SetStretched(true);
    connect(button, &TsknButton::clicked, this, [this, answer] {
        FAnswer = answer;
        SetModalResult(mrOk);
    });
    return button;
}

void TOverwriteForm::SetFileName(const QString& fileName) {
    // The current caption may be a translation; its "%s" takes the path all the same.
    QString text = lblPrompt->text();
    text.replace(QStringLiteral("%s"), fileName);
    const QStringList lines = WrapLines(text, lblPrompt->font(), lblPrompt->width());
    const int lineHeight = lblPrompt->fontMetrics().lineSpacing();
    const int count = static_cast<int>(lines.size());
    if (count > 2)
        resize(width(), height() + (count - 2) * lineHeight);
    lblPrompt->resize(lblPrompt->width(), count * lineHeight);
    lblPrompt->setText(lines.join(QLatin1Char('\n')));
    lblPrompt->setToolTip(fileName);
}

TOverwriteFlag ShowOverwritePrompt(const std::string& fileName, QWidget* owner) {
    TOverwriteForm form(owner);
    form.SetFileName(QString::fromStdString(fileName));
    return form.ShowModal() == mrOk ? form.Answer() : TOverwriteFlag::owCancel;
}

} // namespace loopconv
