/*
 * Paints the video format combo box itself. The closed box's edit field and each row of the open
 * list both go through cbVFDrawItem, which draws a background, the format's icon and the elided
 * item text. The delegate sends popup painting to the combo. paintEvent lets the style draw the
 * frame and arrow with the text and icon blanked, then draws over the edit field. Icons are found
 * by each item's data, the format id, in a fixed id-to-file table, and FIcons caches them.
 */
#include "mainwindow/VideoFormatCombo.h"

#include "project/UserFolders.h"
#include "shell/AxApp.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace loopconv {

namespace {

// 0xF4DFD2 in the design's 0x00BBGGRR order.
const QColor kSelectedBackground(0xD2, 0xDF, 0xF4);
const QColor kDisabledText(0x80, 0x80, 0x80);

struct TIconName {
    int FormatId;
    const char* File;
};

// An id missing from the table gets no icon. Two ids can share a file, for example 16 and 17 both
// use mpeg2.png.
constexpr TIconName kIconNames[] = {
    {4, "avi.png"},     {5, "flv.png"},     {6, "ipod.png"},    {7, "mkv.png"},
    {8, "mov.png"},     {9, "mp4.png"},     {10, "psp.png"},    {14, "wmv.png"},
    {16, "mpeg2.png"},  {17, "mpeg2.png"},  {20, "HD MP4.png"}, {21, "HD MPEG2.png"},
    {22, "HD AVI.png"}, {23, "HD WMV.png"}, {24, "HD MOV.png"}, {25, "ogg.png"},
    {26, "aac.png"},    {27, "ac3.png"},    {29, "mp3.png"},    {30, "wav.png"},
    {31, "wma.png"},    {32, "flac.png"},   {33, "ape.png"},    {34, "m4a.png"},
};

// Without an app object the folder is looked up directly, so icons still load in that case.
std::string ProgramFolder() {
    return HasApp() ? App().ExeFolder : GetExeFolder();
}

// Items of the open list go through the box's own drawing.
class TFormatItemDelegate : public QStyledItemDelegate {
public:
    explicit TFormatItemDelegate(TVideoFormatCombo* combo)
        : QStyledItemDelegate(combo), FCombo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        // editPart is false here, so list rows get the selected or base background, never the edit
        // field's white.
        FCombo->cbVFDrawItem(*painter, option.rect, index.row(), selected, false);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The extra 24 pixels make room for the icon column, where cbVFDrawItem starts the text.
        // The height stays kItemHeight whatever the font.
        return {QStyledItemDelegate::sizeHint(option, index).width() + 24,
                TVideoFormatCombo::kItemHeight};
    }

private:
    TVideoFormatCombo* FCombo;
};

} // namespace

// A linear scan where the first match wins; an unknown id gives an empty name.
std::string FormatIconFile(int formatId) {
    for (const TIconName& name : kIconNames)
        if (name.FormatId == formatId)
            return name.File;
    return {};
}

TVideoFormatCombo::TVideoFormatCombo(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new TFormatItemDelegate(this));
}

QPixmap TVideoFormatCombo::FormatIcon(int formatId) const {
    // Failures are cached too: a missing or unreadable file stores a null pixmap, so the disk is
    // tried only once per id.
    const auto known = FIcons.find(formatId);
    if (known != FIcons.end())
        return known->second;
    QPixmap icon;
    const std::string file = FormatIconFile(formatId);
    if (!file.empty())
        icon.load(QString::fromStdString(ProgramFolder() + "resource/Video/" + file));
    FIcons[formatId] = icon;
    return icon;
}

void TVideoFormatCombo::cbVFDrawItem(QPainter& painter, const QRect& rect, int index, bool selected,
                                     bool editPart) const {
    // The closed box is always white. Open-list rows are light blue when selected, otherwise the
    // palette's base colour.
    if (editPart)
        painter.fillRect(rect, Qt::white);
    else if (selected)
        painter.fillRect(rect, kSelectedBackground);
    else
        painter.fillRect(rect, palette().color(QPalette::Base));
    // The background is painted even for index -1, a box with no current item, so the edit field
    // comes out blank.
    if (index < 0 || index >= count())
        return;
    // The icon is drawn unscaled, 3 pixels in and 1 down from the rect's corner.
    const QPixmap icon = FormatIcon(itemData(index).toInt());
    if (!icon.isNull())
        painter.drawPixmap(rect.left() + 3, rect.top() + 1, icon);
    // Text starts 24 pixels in, after the icon, keeps a 2-pixel right margin, and is cut with an
    // ellipsis when too long.
    const QRect textRect = rect.adjusted(24, 0, -2, 0);
    painter.setPen(isEnabled() ? palette().color(QPalette::Text) : kDisabledText);
    painter.setFont(font());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(itemText(index), Qt::ElideRight, textRect.width()));
}

void TVideoFormatCombo::paintEvent(QPaintEvent*) {
    // The frame and arrow come from the style; the edit part is ours.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Blanking the text and icon stops the style drawing its own edit contents, which cbVFDrawItem
    // then paints instead.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect edit =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    cbVFDrawItem(painter, edit, currentIndex(), false, true);
}

} // namespace loopconv
