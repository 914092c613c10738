#pragma once

#include <QColor>
#include <QWidget>

// The colours the skin gives to what a task's status says: overdue (a warning) and done
// (dimmed). The skin sets them as properties of this widget, which never shows:
//     TStatusColours { qproperty-overdueColour: #b42318; qproperty-doneColour: #646e7e; }
// A skin that leaves them out keeps the built-in colours. Views paint with them through their
// models' data; changed() tells them when a new skin brings others.
class TStatusColours : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor overdueColour READ overdueColour WRITE setOverdueColour)
    Q_PROPERTY(QColor doneColour READ doneColour WRITE setDoneColour)

public:
    explicit TStatusColours(QWidget *parent = nullptr);

    QColor overdueColour() const { return m_overdue; }
    QColor doneColour() const { return m_done; }
    void setOverdueColour(const QColor &colour);
    void setDoneColour(const QColor &colour);

Q_SIGNALS:
    void changed();

private:
    QColor m_overdue;
    QColor m_done;
};

// The contrast ratio of two colours as WCAG 2 defines it, from 1 (alike) to 21 (black on
// white); text wants at least 4.5.
double ContrastRatio(const QColor &a, const QColor &b);
