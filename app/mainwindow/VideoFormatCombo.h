#pragma once

#include <QComboBox>
#include <QPixmap>

#include <map>
#include <string>

namespace loopconv {

// The icon file of a video format under the program's "resource/Video/"; empty when the
// format has none.
std::string FormatIconFile(int formatId);

// The video format box (`cbVF`): list only, each item drawn with its format's icon, the text
// after it; the closed box on white, the open list's selected item on a light blue. Items
// carry the format id as their data (FillVideoFormatCombo).
class TVideoFormatCombo : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 18;

    explicit TVideoFormatCombo(QWidget* parent);

    // The icon of a format, loaded once; a null pixmap when the file is missing or unreadable.
    QPixmap FormatIcon(int formatId) const;
    // Draws one item into rect: the box's own edit part (closed) or an item of the open list.
    void cbVFDrawItem(QPainter& painter, const QRect& rect, int index, bool selected,
                      bool editPart) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    mutable std::map<int, QPixmap> FIcons;
};

} // namespace loopconv
