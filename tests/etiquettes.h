#pragma once
// The labels of a window that would read their text as markup (a name typed "<u>Tom" shown
// underlined): their texts, for a readable failure.
#include <QLabel>
#include <QStringList>
#include <QWidget>

inline QStringList etiquettes_a_balises(const QWidget* fenetre)
{
    QStringList trouvees;
    for (const QLabel* l : fenetre->findChildren<QLabel*>())
        if (l->textFormat() != Qt::PlainText)
            trouvees << QStringLiteral("\"%1\"").arg(l->text());
    return trouvees;
}
