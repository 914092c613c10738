#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

// The bar over the task list that says what is due ("2 tasks are overdue and 3 are due
// today"), with "Show" and a close button. It is part of the page, not a window of its own:
// showing it takes no focus and opens nothing, and a mouse click on its buttons leaves the
// focus where it was. Hidden until it has something to say.
class TDueBar : public QFrame {
    Q_OBJECT

public:
    explicit TDueBar(QWidget *parent = nullptr);

    // Shows the sentence for these counts; hides the bar when both are zero.
    void showCounts(int overdue, int dueToday);
    QString text() const;
    // What "Show" does.
    void setShowAction(std::function<void()> show) { m_show = std::move(show); }

Q_SIGNALS:
    // The user closed the bar.
    void closed();

private:
    void dismiss();

    QLabel *m_text;
    QPushButton *m_btnShow;
    QToolButton *m_btnClose;
    std::function<void()> m_show;
};
