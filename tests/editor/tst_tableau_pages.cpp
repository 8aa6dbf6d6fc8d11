// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "editor/tableau_pages.h"

#include <QtTest>

namespace {

// Pages given by the first line of each ("" for an empty page); other rows stay empty.
TableauPages pages_de(const QStringList& premieres)
{
    TableauPages t;
    // Index p of the list becomes page p + 1, since pages are numbered from 1, so { "1", "2" }
    // puts "1" in row 1 of page 1 and "2" in row 1 of page 2.
    for (int p = 0; p < premieres.size(); ++p)
        t.fixer_ligne(p + 1, 1, premieres[p]);
    return t;
}

QStringList premieres_lignes(const TableauPages& t)
{
    // Row 1 of every page from 1 to pages_max is read, so the result always has pages_max entries,
    // empty where a page's first row is empty.
    QStringList l;
    for (int p = 1; p <= pages_max; ++p)
        l << t.ligne(p, 1);
    return l;
}

QStringList completees(QStringList l)
{
    // Short expected lists are padded with empty strings to pages_max so they can equal what
    // premieres_lignes returns; a list already that long comes back unchanged.
    while (l.size() < pages_max)
        l << QString();
    return l;
}

} // namespace

class tst_tableau_pages : public QObject {
    Q_OBJECT
private slots:
    void ranger_afficher_data();
    void ranger_afficher();
    void ranger_toute_la_page();
    void presse_papiers_data();
    void presse_papiers();
    void contient_paires();
    void paires_non_relisibles();
    void gauche_refusee_data();
    void gauche_refusee();
};

void tst_tableau_pages::ranger_afficher_data()
{
    QTest::addColumn<QString>("gauche");
    QTest::addColumn<QString>("droite");
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("gauche_montree");
    QTest::addColumn<QString>("droite_montree");
    QTest::addRow("plain pair") << "chat"
                                << "cat"
                                << "chat|cat"
                                << "chat"
                                << "cat";
    // A half pair is kept for Save to name it.
    QTest::addRow("left blank keeps the right item") << "  "
                                                     << "cat"
                                                     << "|cat"
                                                     << ""
                                                     << "cat";
    QTest::addRow("right empty keeps the left item") << "chat"
                                                     << ""
                                                     << "chat|"
                                                     << "chat"
                                                     << "";
    QTest::addRow("both blank empties the row") << "  "
                                                << " "
                                                << ""
                                                << ""
                                                << "";
    // When shown, a line splits at its first bar, so a bar typed in the left item moves to the
    // right box: "a|b" and "c" store "a|b|c" and show "a" and "b|c".
    QTest::addRow("bar in the left moves to the right") << "a|b"
                                                        << "c"
                                                        << "a|b|c"
                                                        << "a"
                                                        << "b|c";
    // Leading spaces go from both items, but trailing spaces stay on the left one only: "  chat  "
    // stores as "chat  " while "  cat  " stores as "cat".
    QTest::addRow("spaces at the ends") << "  chat  "
                                        << "  cat  "
                                        << "chat  |cat"
                                        << "chat  "
                                        << "cat";
}

void tst_tableau_pages::ranger_afficher()
{
    QFETCH(QString, gauche);
    QFETCH(QString, droite);
    TableauPages t;
    QStringList g(paires_max), d(paires_max);
    g[4] = gauche;
    d[4] = droite;
    t.ranger_page(3, g, d);
    QTEST(t.ligne(3, 5), "ligne");
    const auto [gm, dm] = t.cases(3, 5);
    QTEST(gm, "gauche_montree");
    QTEST(dm, "droite_montree");
}

void tst_tableau_pages::ranger_toute_la_page()
{
    // Storing replaces every row of the page, and no other page.
    TableauPages t;
    t.fixer_ligne(2, 12, QStringLiteral("vieux|old"));
    t.fixer_ligne(3, 1, QStringLiteral("autre|other"));
    // Each list holds one item, yet row 12 of page 2 comes back empty: lists shorter than a page
    // clear the rows they do not reach.
    t.ranger_page(2, { QStringLiteral("a") }, { QStringLiteral("b") });
    QCOMPARE(t.ligne(2, 1), QStringLiteral("a|b"));
    QCOMPARE(t.ligne(2, 12), QString());
    QCOMPARE(t.ligne(3, 1), QStringLiteral("autre|other"));
    // A stored line without a bar shows as two empty boxes.
    t.fixer_ligne(4, 1, QStringLiteral("sans barre"));
    QCOMPARE(t.cases(4, 1), std::make_pair(QString(), QString()));
}

void tst_tableau_pages::presse_papiers_data()
{
    QTest::addColumn<QStringList>("avant");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("copiee_avant");
    QTest::addColumn<QStringList>("apres");
    QTest::addColumn<QString>("copiee_apres");

    const QStringList cinq { "1", "2", "3", "4", "5" };
    // Cutting page 3 moves pages 4 and 5 up one place, and the last page comes back empty.
    QTest::addRow("cut page 3 of five")
        << cinq << "couper" << 3 << QStringList() << completees({ "1", "2", "4", "5" }) << "3";
    QStringList dix;
    for (int p = 1; p <= 10; ++p)
        dix << QString::number(p);
    QStringList neuf = dix.mid(0, 9);
    // The expected lists for these rows hold ten entries with no padding, so they pass only when
    // pages_max is 10.
    QTest::addRow("cut page 10") << dix << "couper" << 10 << QStringList() << completees(neuf) << "10";
    QTest::addRow("paste on page 10 moves nothing")
        << dix << "coller" << 10 << QStringList { "x" } << (neuf + QStringList { "x" }) << "x";
    // Page 1 stays, "x" takes page 2, old pages 2 to 9 move to pages 3 to 10, and old page 10 is
    // lost.
    QTest::addRow("paste on page 2 pushes the rest, page 10 dropped")
        << dix << "coller" << 2 << QStringList { "x" } << (QStringList { "1", "x" } + dix.mid(1, 8)) << "x";
    QTest::addRow("paste before any copy inserts an empty page")
        << cinq << "coller" << 1 << QStringList() << completees(QStringList { "" } + cinq) << "";
    QTest::addRow("copy changes no page")
        << cinq << "copier" << 4 << QStringList() << completees(cinq) << "4";
}

void tst_tableau_pages::presse_papiers()
{
    QFETCH(QStringList, avant);
    QFETCH(QString, operation);
    QFETCH(int, page);
    QFETCH(QStringList, copiee_avant);
    TableauPages t = pages_de(avant);
    // The clipboard starts as an empty page, so pasting before any copy inserts an empty page and
    // pushes the others down.
    QStringList copiee = page_vide();
    if (!copiee_avant.isEmpty())
        copiee[0] = copiee_avant[0];
    if (operation == "couper")
        copiee = t.couper_page(page);
    else if (operation == "copier")
        copiee = t.copier_page(page);
    else
        t.coller_page(page, copiee);
    QTEST(premieres_lignes(t), "apres");
    // Whatever the operation, the clipboard page and every stored page keep paires_max rows, and
    // the table keeps pages_max pages.
    QCOMPARE(copiee.size(), paires_max);
    QTEST(copiee[0], "copiee_apres");
    for (const QStringList& p : t.toutes())
        QCOMPARE(p.size(), paires_max);
    QCOMPARE(t.toutes().size(), pages_max);
}

void tst_tableau_pages::contient_paires()
{
    TableauPages t;
    QVERIFY(!t.contient_paires());
    // A row of nothing but spaces does not count as a pair.
    t.fixer_ligne(7, 3, QStringLiteral("   "));
    QVERIFY(!t.contient_paires());
    t.fixer_ligne(9, 12, QStringLiteral("a|b"));
    QVERIFY(t.contient_paires());
    t.vider();
    QVERIFY(!t.contient_paires());
}

// A line read with blanks before "@" loses them once its page is stored: it is then named, with
// the other lines a file could not give back as pairs; lines that read back are not.
void tst_tableau_pages::paires_non_relisibles()
{
    TableauPages t;
    // The second page is given as an empty list and the third with an empty first row, so
    // remplacer must accept pages shorter than paires_max.
    t.remplacer({ { QStringLiteral("  @x|y"), QStringLiteral("chat|cat") }, {},
        { QString(), QStringLiteral(" ---a|b") } });
    // Straight after remplacer nothing is reported, because the lines with leading blanks are
    // still stored exactly as read.
    QVERIFY(t.paires_non_relisibles().isEmpty());
    const auto [g, d] = t.cases(1, 1);
    // Storing page 1 through its boxes trims the leading blanks, so "  @x|y" becomes "@x|y", a
    // line that now begins with "@".
    t.ranger_page(1, { g, QStringLiteral("chat") }, { d, QStringLiteral("cat") });
    QCOMPARE(t.ligne(1, 1), QStringLiteral("@x|y"));
    t.fixer_ligne(3, 2, QStringLiteral("---a|b"));
    t.fixer_ligne(5, 12, QStringLiteral("||b"));
    t.fixer_ligne(6, 1, QStringLiteral("mail@x|y"));
    // Pairs come out ordered by page, then row. Page 6 is absent because its "@" is not at the
    // start of the line.
    const QList<std::pair<int, int>> attendu { { 1, 1 }, { 3, 2 }, { 5, 12 } };
    QCOMPARE(t.paires_non_relisibles(), attendu);
}

void tst_tableau_pages::gauche_refusee_data()
{
    QTest::addColumn<QString>("gauche");
    QTest::addColumn<bool>("refusee");
    // Refused are "@" or "---" at the start of the left item, even after spaces, and a bar
    // anywhere in it. Two dashes and an "@" inside the item are accepted.
    QTest::addRow("at sign") << "@A" << true;
    QTest::addRow("at sign after spaces") << "  @" << true;
    QTest::addRow("three dashes") << "---x" << true;
    QTest::addRow("two dashes") << "--" << false;
    QTest::addRow("a bar alone") << "|" << true;
    QTest::addRow("bar after a word") << "a|b" << true;
    QTest::addRow("at sign inside") << "mail@" << false;
    QTest::addRow("empty") << "" << false;
}

void tst_tableau_pages::gauche_refusee()
{
    QFETCH(QString, gauche);
    // The "::" reaches the free function, which the slot of the same name hides inside the class.
    QTEST(::gauche_refusee(gauche), "refusee");
}

QTEST_GUILESS_MAIN(tst_tableau_pages)
#include "tst_tableau_pages.moc"
