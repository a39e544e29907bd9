#pragma once

#include <QTreeWidget>

namespace loopconv {

// The task list control `lvTask`: a report view that writes "Drag and drop your files here"
// across its middle while it has no rows, and hands the Delete key to its owner. Keys reach
// it only while it has the input focus, so typing elsewhere never removes tasks.
class TTaskTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TTaskTree(QWidget* parent);

signals:
    void DeleteKeyPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DrawEmptyHint();
};

} // namespace loopconv
