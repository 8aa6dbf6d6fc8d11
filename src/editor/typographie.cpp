// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "typographie.h"

#include "platform/cp1252.h"

namespace typographie {

QChar equivalent(QChar c)
{
    switch (c.unicode()) {
    case 0x202F: // narrow no-break space, before ; : ! ? and inside « »
    case 0x2007: // figure space
        return QChar(0xA0);
    case 0x2000:
    case 0x2001:
    case 0x2002:
    case 0x2003:
    case 0x2004:
    case 0x2005:
    case 0x2006:
    case 0x2008:
    case 0x2009:
    case 0x200A:
    case 0x205F:
        return QLatin1Char(' ');
    case 0x2010: // hyphen
    case 0x2011: // non-breaking hyphen
    case 0x2212: // minus sign
    case 0x2043: // hyphen bullet
        return QLatin1Char('-');
    case 0x2012: // figure dash
        return QChar(0x2013);
    case 0x2015: // horizontal bar, a dialogue dash
        return QChar(0x2014);
    case 0x02BC: // modifier letter apostrophe
    case 0x2032: // prime, typed for an apostrophe
        return QChar(0x2019);
    case 0x2033:
        return QChar(0x201D);
    case 0x2024:
        return QLatin1Char('.');
    case 0x2044: // fraction slash
    case 0x2215:
        return QLatin1Char('/');
    case 0x2027: // hyphenation point
    case 0x2219:
        return QChar(0xB7);
    default:
        return {};
    }
}

Adaptation adapter(QStringView texte)
{
    Adaptation a;
    a.texte.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (cp1252::representable(c)) {
            a.texte.append(c);
            continue;
        }
        if (const QChar e = equivalent(c); !e.isNull()) {
            a.texte.append(e);
            ++a.equivalents;
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate())
            ++i;
        a.texte.append(QLatin1Char('?'));
        ++a.remplaces;
    }
    return a;
}

} // namespace typographie
