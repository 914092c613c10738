/*
 * Keeps its own caption text alongside QProgressBar's value. text() joins the two, and paintEvent
 * lets the style draw the bar with its text turned off before drawing text() over it. setProgress
 * changes the value and the text under a single repaint.
 */
#include "toolkit/Gauge.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>
#include <QtGlobal>

TGauge::TGauge(QWidget *parent)
    : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setAlignment(Qt::AlignCenter);
}

void TGauge::setProgressText(const QString &text)
{
    if (text == m_progressText)
        return;
    m_progressText = text;
    update();
}

void TGauge::setProgress(int value, const QString &text)
{
    if (value == this->value() && text == m_progressText)
        return;
    m_progressText = text;
    // m_progressText is set before the value changes, so that one paint already reads the new
    // text.
    setUpdatesEnabled(false);
    setValue(value);
    setUpdatesEnabled(true); // asks for one paint
}

QString TGauge::text() const
{
    // A reset bar (value below the minimum) reads as its minimum rather than losing its text.
    const int shown = qMax(value(), minimum());
    return m_progressText + QString::number(shown) + QLatin1Char('%');
}

void TGauge::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionProgressBar bar;
    initStyleOption(&bar);
    const bool showText = bar.textVisible;
    bar.textVisible = false;
    painter.drawControl(QStyle::CE_ProgressBar, bar);
    if (!showText)
        return;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), int(alignment()) | Qt::TextSingleLine, text());
}
