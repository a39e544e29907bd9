#pragma once

#include "loopconv/ConvertFlags.h"
#include "shell/BaseUIFrm.h"

#include <string>

class QLabel;

namespace loopconv {

class TSkinImage;

// "Confirm Overwrite": names an existing output file and offers Yes, No, Yes to all and
// Cancel. Every other way of closing it means Cancel.
class TOverwriteForm : public TBaseUIForm {
    Q_OBJECT
public:
    explicit TOverwriteForm(QWidget* owner = nullptr);

    // Puts the path into the prompt's "%s" and grows the dialog for prompts of more than two
    // lines.
    void SetFileName(const QString& fileName);
    TOverwriteFlag Answer() const { return FAnswer; }
    QLabel* Prompt() const { return lblPrompt; }

protected:
    void LoadLanguage() override;

private:
    void CreateControls();
    TsknButton* NewAnswerButton(const char* name, const QString& caption, int left,
                                TOverwriteFlag answer);

    TSkinImage* Image1;
    QLabel* lblPrompt;
    TsknButton* btnAll;
    TsknButton* btnCancel;
    TOverwriteFlag FAnswer = TOverwriteFlag::owCancel;
};

// Asks about one existing output file; main thread only. Escape and the close button give
// owCancel.
TOverwriteFlag ShowOverwritePrompt(const std::string& fileName, QWidget* owner = nullptr);

} // namespace loopconv
