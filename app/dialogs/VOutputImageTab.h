#pragma once

#include "project/AxTask.h"

#include <QWidget>

class QComboBox;

namespace loopconv {

// The "Image" tab of the output settings: format and quality of an image sequence.
class TVOutputImageTab : public QWidget {
    Q_OBJECT
public:
    explicit TVOutputImageTab(QWidget* parent);

    void Load(const TAxTask& task);
    void Store(TAxTask& task) const;

private:
    QComboBox* cbFormat;
    QComboBox* cbQuality;
};

} // namespace loopconv
