#include "toolkit/StatusColours.h"

#include <cmath>

namespace {

// The built-in skin's colours, for a skin that names none: both read at more than 4.5:1 on
// white.
const QColor kOverdue(0xb4, 0x23, 0x18);
const QColor kDone(0x64, 0x6e, 0x7e);

double RelativeLuminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

TStatusColours::TStatusColours(QWidget *parent) : QWidget(parent), m_overdue(kOverdue), m_done(kDone)
{
    setObjectName(QStringLiteral("skinStatusColours"));
    hide();
}

// The skin sets its properties each time it polishes the widget: only a new colour is news.
void TStatusColours::setOverdueColour(const QColor &colour)
{
    if (!colour.isValid() || colour == m_overdue)
        return;
    m_overdue = colour;
    Q_EMIT changed();
}

void TStatusColours::setDoneColour(const QColor &colour)
{
    if (!colour.isValid() || colour == m_done)
        return;
    m_done = colour;
    Q_EMIT changed();
}

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
