/*
 * Builds the due bar as a hidden frame holding a plain-text label, a "Show" button and an
 * auto-raised close button in one row. showCounts writes DueSentence's words into the label and
 * the accessible name, and shows the bar only when the sentence is not empty. "Show" runs whatever
 * action setShowAction gave. Closing moves the focus on if the bar held it, hides the bar and then
 * emits closed().
 */
#include "planner/DueBar.h"

#include "planner/DueText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

TDueBar::TDueBar(QWidget *parent)
    : QFrame(parent), m_text(new QLabel(this)), m_btnShow(new QPushButton(QStringLiteral("Show"), this)),
      m_btnClose(new QToolButton(this))
{
    m_text->setObjectName(QStringLiteral("lblDue"));
    // Plain text, so the sentence is never read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_btnShow->setObjectName(QStringLiteral("btnDueShow"));
    m_btnShow->setAccessibleName(QStringLiteral("Show the projects with tasks due"));
    m_btnShow->setAutoDefault(false);
    m_btnClose->setObjectName(QStringLiteral("btnDueClose"));
    m_btnClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_btnClose->setToolTip(QStringLiteral("Close"));
    m_btnClose->setAccessibleName(QStringLiteral("Close"));
    m_btnClose->setAutoRaise(true);
    // Reached with Tab like every control; a click does not take the focus from the list.
    for (QWidget *button : {static_cast<QWidget *>(m_btnShow), static_cast<QWidget *>(m_btnClose)})
        button->setFocusPolicy(Qt::TabFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 3, 3);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_btnShow);
    layout->addWidget(m_btnClose);
    // The check leaves "Show" doing nothing until an action is set; calling an empty std::function
    // would throw.
    connect(m_btnShow, &QPushButton::clicked, this, [this] {
        if (m_show)
            m_show();
    });
    connect(m_btnClose, &QToolButton::clicked, this, &TDueBar::dismiss);
    // Hidden from the start; only showCounts with a count above zero first shows it.
    hide();
}

void TDueBar::showCounts(int overdue, int dueToday)
{
    const QString sentence = DueSentence(overdue, dueToday);
    m_text->setText(sentence);
    setAccessibleName(sentence);
    // For (0, 2) the sentence is "2 tasks are due today" and the bar shows; for (0, 0) it is empty
    // and the bar hides.
    setVisible(!sentence.isEmpty());
}

QString TDueBar::text() const
{
    return m_text->text();
}

// The focus, if it was on the bar, goes on to the control after it rather than nowhere.
void TDueBar::dismiss()
{
    // Asked before hide(), since a hidden bar's children would already have given up the focus.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    if (hadFocus)
        focusNextChild();
    hide();
    Q_EMIT closed();
}
