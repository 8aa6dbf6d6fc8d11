// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The labels of a window that would read their text as markup (a name typed "<u>Tom" shown
// underlined): their texts, for a readable failure.
#include <QLabel>
#include <QStringList>
#include <QWidget>

inline QStringList etiquettes_a_balises(const QWidget* fenetre)
{
    QStringList trouvees;
    for (const QLabel* l : fenetre->findChildren<QLabel*>()) {
        if (l->textFormat() == Qt::PlainText)
            continue;
        // A button's own words, escaped, with its access letter underlined: no text of a user.
        QString t = l->text();
        t.remove(QStringLiteral("<u>")).remove(QStringLiteral("</u>"));
        if (!l->accessibleName().isEmpty() && t == l->accessibleName().toHtmlEscaped())
            continue;
        trouvees << QStringLiteral("\"%1\"").arg(l->text());
    }
    return trouvees;
}
