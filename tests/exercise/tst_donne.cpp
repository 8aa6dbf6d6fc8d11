// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "exercise/donne.h"

#include <QtTest>
#include <memory>

namespace {

// Pages given as their pair lines; the rest of the table stays empty.
ContenuExercice exercice_de(const QList<QStringList>& pages)
{
    ContenuExercice c;
    c.pages = QList<QStringList>(pages_max, QStringList(lignes_page_lues));
    for (int p = 0; p < pages.size(); ++p)
        for (int r = 0; r < pages[p].size(); ++r) {
            c.pages[p][r] = pages[p][r];
            ++c.total_paires;
        }
    return c;
}

// r = j / 23 for the j-th draw of a pass: every card swaps with itself, the deal keeps its order.
Donne::Hasard sans_melange()
{
    // A shared counter lets every copy of the returned function keep one count. Draw j of a pass
    // returns j/23, so indice_echange turns it back into j: the 6th draw gives 5/23 and swaps card
    // 5 with itself. The modulo starts the second pass again at 0.
    auto n = std::make_shared<int>(0);
    return [n]() { return double((*n)++ % nombre_cartes) / (nombre_cartes - 1); };
}

// Index of the first visible card that shows this text, or -1. Hidden places are skipped because
// their text is empty. When two cards share a text, as "animal" in meme_texte_droit, the lower
// index wins.
int carte(const Donne& d, const QString& texte)
{
    for (int i = 0; i < nombre_cartes; ++i)
        if (d.cartes()[i].visible && d.cartes()[i].texte == texte)
            return i;
    return -1;
}

// Sorted, so the comparisons do not depend on where the shuffle put each card.
QStringList textes(const Donne& d)
{
    QStringList l;
    for (const Carte& c : d.cartes())
        if (c.visible)
            l << c.texte;
    l.sort();
    return l;
}

// Plays every page to its end by finding each card's partner; fails at once when a card or its
// partner is missing, rather than looping.
void jouer_tout(Donne& d)
{
    // Bounds the outer loop by pages_max in case distribuer_page never returns false.
    int pages = 0;
    while (d.distribuer_page()) {
        ++pages;
        // A failed QVERIFY returns from jouer_tout only, which is why the caller checks
        // currentTestFailed before going on.
        QVERIFY(pages <= pages_max);
        while (!d.page_finie()) {
            // Each round takes the lowest visible card, so every loop hides two cards and the page
            // ends after at most half the board's rounds.
            int i = 0;
            while (i < nombre_cartes && !d.cartes()[i].visible)
                ++i;
            QVERIFY2(i < nombre_cartes, "a page in play without a card");
            QCOMPARE(d.cliquer(i), Donne::Clic::Choisie);
            // A card's etiquette is its partner's text, so the partner is looked up by what it
            // shows, not by where it was dealt.
            const int partenaire = carte(d, d.cartes()[i].etiquette);
            // A partner equal to i would only unchoose the card, and the inner loop would never
            // finish.
            QVERIFY2(partenaire >= 0 && partenaire != i, qPrintable(d.cartes()[i].texte));
            QCOMPARE(d.cliquer(partenaire), Donne::Clic::Trouvee);
        }
        // When autre_page is false, no page follows and the loop stops without asking for a new
        // deal.
        if (!d.autre_page())
            break;
    }
}

} // namespace

// Tests Donne on its own, without windows. Where a test needs fixed places, the shuffle comes from
// sans_melange or a counting lambda.
class tst_donne : public QObject {
    Q_OBJECT
private slots:
    void arrondi_data();
    void arrondi();
    void melange_deux_passes();
    void une_paire_data();
    void une_paire();
    void annuler();
    void erreur();
    void meme_texte_droit();
    void pages_suivantes_data();
    void pages_suivantes();
    void lignes_sans_barre();
    void total_des_paires_distribuees_data();
    void total_des_paires_distribuees();
    void secondes_hors_pause();
    void exemples_jouables_data();
    void exemples_jouables();
};

void tst_donne::arrondi_data()
{
    // r23 is the product r × 23 that indice_echange rounds. Halves go to the even index: 0.5 gives
    // 0, 1.5 and 2.5 give 2, 22.5 gives 22.
    QTest::addColumn<double>("r23");
    QTest::addColumn<int>("m");
    QTest::addRow("0") << 0.0 << 0;
    QTest::addRow("0.49") << 0.49 << 0;
    QTest::addRow("0.5 to even 0") << 0.5 << 0;
    QTest::addRow("1.5 to even 2") << 1.5 << 2;
    QTest::addRow("2.5 to even 2") << 2.5 << 2;
    QTest::addRow("2.51") << 2.51 << 3;
    QTest::addRow("22.5 to even 22") << 22.5 << 22;
    QTest::addRow("22.6") << 22.6 << 23;
}

void tst_donne::arrondi()
{
    QFETCH(double, r23);
    const double r = r23 / 23.0;
    // Ensures that r / 23 × 23 gives back r23 exactly. A row then tests the rounding rule, not
    // floating-point error.
    QCOMPARE(r * 23.0, r23); // the product the rule rounds
    QTEST(indice_echange(r), "m");
}

void tst_donne::melange_deux_passes()
{
    // r = 0 always: each pass swaps card j with card 0 for j = 0..23, which moves every card one
    // place on; two passes move the pair from cards 0 and 1 to cards 2 and 3.
    auto tirages = std::make_shared<int>(0);
    // Always returns 0 and counts its calls: one draw per card in each of the two passes.
    Donne d([tirages]() {
        ++*tirages;
        return 0.0;
    });
    d.charger(exercice_de({ { "chat|cat" } }));
    QVERIFY(d.distribuer_page());
    QCOMPARE(*tirages, 2 * nombre_cartes);
    QCOMPARE(d.cartes()[2].texte, QStringLiteral("chat"));
    QCOMPARE(d.cartes()[2].etiquette, QStringLiteral("cat"));
    QCOMPARE(d.cartes()[3].texte, QStringLiteral("cat"));
    QCOMPARE(d.cartes()[3].etiquette, QStringLiteral("chat"));
    // Hidden places keep empty text as well as being invisible.
    for (int i : { 0, 1, 4, 23 })
        QVERIFY(!d.cartes()[i].visible && d.cartes()[i].texte.isEmpty());
}

void tst_donne::une_paire_data()
{
    QTest::addColumn<QString>("premiere");
    QTest::addColumn<QString>("seconde");
    QTest::addRow("left then right") << "chat"
                                     << "cat";
    QTest::addRow("right then left") << "cat"
                                     << "chat";
}

void tst_donne::une_paire()
{
    QFETCH(QString, premiere);
    QFETCH(QString, seconde);
    // Uses the real shuffle. The cards are found by their text, so both orders pass wherever they
    // land.
    Donne d;
    d.charger(exercice_de({ { "chat|cat" } }));
    QVERIFY(d.distribuer_page());
    QCOMPARE(textes(d), (QStringList { "cat", "chat" }));
    QCOMPARE(d.cliquer(carte(d, premiere)), Donne::Clic::Choisie);
    QVERIFY(!d.page_finie());
    QCOMPARE(d.cliquer(carte(d, seconde)), Donne::Clic::Trouvee);
    QVERIFY(d.page_finie());
    // After the single page's last pair, nothing is in play and no other page is waiting.
    QVERIFY(!d.en_jeu());
    QVERIFY(!d.autre_page());
    QCOMPARE(d.paires_trouvees(), 1);
    QCOMPARE(d.erreurs(), 0);
    QCOMPARE(d.carte_choisie(), -1);
}

void tst_donne::annuler()
{
    // Unshuffled, the first line deals chat and cat to cards 0 and 1, and the second line deals
    // chien and dog to 2 and 3. Place 10 stays hidden.
    Donne d(sans_melange());
    d.charger(exercice_de({ { "chat|cat", "chien|dog" } }));
    d.distribuer_page();
    QCOMPARE(d.cliquer(0), Donne::Clic::Choisie);
    QCOMPARE(d.carte_choisie(), 0);
    QCOMPARE(d.cliquer(0), Donne::Clic::Annulee);
    QCOMPARE(d.carte_choisie(), -1);
    QCOMPARE(d.erreurs(), 0);
    QCOMPARE(d.paires_trouvees(), 0);
    // A hidden place of the board is not a card.
    QCOMPARE(d.cliquer(10), Donne::Clic::Rien);
    QCOMPARE(d.carte_choisie(), -1);
}

void tst_donne::erreur()
{
    Donne d(sans_melange());
    d.charger(exercice_de({ { "chat|cat", "chien|dog" } }));
    d.distribuer_page();
    QCOMPARE(d.cliquer(carte(d, "chat")), Donne::Clic::Choisie);
    QCOMPARE(d.cliquer(carte(d, "dog")), Donne::Clic::Erreur);
    QCOMPARE(d.erreurs(), 1);
    QCOMPARE(d.carte_choisie(), -1);
    // Both cards stay; the next click chooses anew.
    QCOMPARE(textes(d).size(), 4);
    QCOMPARE(d.cliquer(carte(d, "dog")), Donne::Clic::Choisie);
    // Case counts.
    Donne e(sans_melange());
    // Only the case differs: "paris" is not the text expected for "France", so the match fails.
    e.charger(exercice_de({ { "Paris|France", "paris|ville" } }));
    e.distribuer_page();
    e.cliquer(carte(e, "France"));
    QCOMPARE(e.cliquer(carte(e, "paris")), Donne::Clic::Erreur);
}

void tst_donne::meme_texte_droit()
{
    Donne d(sans_melange());
    d.charger(exercice_de({ { "chat|animal", "chien|animal" } }));
    d.distribuer_page();
    // Cards 1 and 3 both show "animal": the one dealt with the dog is accepted for the cat.
    QCOMPARE(d.cliquer(0), Donne::Clic::Choisie);
    // Card 3 is the "animal" dealt with chien. It is accepted for chat because matching compares
    // texts, not places.
    QCOMPARE(d.cliquer(3), Donne::Clic::Trouvee);
    QCOMPARE(d.cliquer(2), Donne::Clic::Choisie);
    QCOMPARE(d.cliquer(1), Donne::Clic::Trouvee);
    QVERIFY(d.page_finie());
    QCOMPARE(d.paires_trouvees(), 2);
}

void tst_donne::pages_suivantes_data()
{
    QTest::addColumn<QList<QStringList>>("pages");
    QTest::addColumn<QList<int>>("paires_par_page"); // pairs dealt on each successive page
    QTest::addRow("three pages") << QList<QStringList> { { "a|1", "b|2" }, { "c|3" }, { "d|4", "e|5" } }
                                 << QList<int> { 2, 1, 2 };
    QTest::addRow("second page of one pair")
        << QList<QStringList> { { "a|1", "b|2" }, { "c|3" } } << QList<int> { 2, 1 };
    // A blank line opening a page ends the exercise, so c|3 is never dealt.
    QTest::addRow("blank first line: nothing further")
        << QList<QStringList> { { "a|1" }, { "", "c|3" } } << QList<int> { 1 };
    // An empty page and a page with only a barless line are skipped. Two pages of one pair each
    // remain.
    QTest::addRow("empty page passed over")
        << QList<QStringList> { {}, { "a|1" }, { "sans barre" }, { "b|2" } } << QList<int> { 1, 1 };
    // Only the first twelve lines of a page are dealt, so m|13 never reaches the board.
    QTest::addRow("13th line never dealt") << QList<QStringList> {
        { "a|1", "b|2", "c|3", "d|4", "e|5", "f|6", "g|7", "h|8", "i|9", "j|10", "k|11", "l|12", "m|13" }
    } << QList<int> { 12 };
}

void tst_donne::pages_suivantes()
{
    QFETCH(QList<QStringList>, pages);
    QFETCH(QList<int>, paires_par_page);
    Donne d;
    d.charger(exercice_de(pages));
    for (int p = 0; p < paires_par_page.size(); ++p) {
        QVERIFY(d.distribuer_page());
        QCOMPARE(textes(d).size(), 2 * paires_par_page[p]);
        // autre_page is true only while a later page with cards remains.
        QCOMPARE(d.autre_page(), p + 1 < paires_par_page.size());
    }
    // Past the last page, no deal happens and the board is left empty.
    QVERIFY(!d.distribuer_page());
    QVERIFY(textes(d).isEmpty());
}

void tst_donne::lignes_sans_barre()
{
    Donne d;
    // "sans barre" has no bar and "|vide" has a blank left side: neither deals a card, and neither
    // leaves a half pair.
    d.charger(exercice_de({ { "chat|cat", "sans barre", "|vide", "a|b" } }));
    QVERIFY(d.distribuer_page());
    // Every card dealt has its partner on the board.
    QCOMPARE(textes(d), (QStringList { "a", "b", "cat", "chat" }));
    for (const Carte& c : d.cartes())
        if (c.visible)
            QVERIFY(carte(d, c.etiquette) >= 0);
}

void tst_donne::total_des_paires_distribuees_data()
{
    QTest::addColumn<QList<QStringList>>("pages");
    QTest::addColumn<int>("total");
    // Thirteen lines on one page, of which only twelve are dealt and counted.
    QStringList treize;
    for (int i = 1; i <= 13; ++i)
        treize << QStringLiteral("g%1|d%1").arg(i);
    QTest::addRow("paires completes") << QList<QStringList> { { "a|1", "b|2" } } << 2;
    // "|2" deals nothing, so a|1 and b|3 make 2.
    QTest::addRow("gauche blanc") << QList<QStringList> { { "a|1", "|2", "b|3" } } << 2;
    QTest::addRow("droite blanche") << QList<QStringList> { { "a|1", "b|   " } } << 1;
    QTest::addRow("deux cotes blancs") << QList<QStringList> { { " | ", "a|1" } } << 1;
    QTest::addRow("sans barre") << QList<QStringList> { { "a|1", "texte" } } << 1;
    // The blank line ends the page, so b|2 is never reached and the total is 1.
    QTest::addRow("apres une ligne blanche") << QList<QStringList> { { "a|1", "  ", "b|2" } } << 1;
    QTest::addRow("treizieme ligne") << QList<QStringList> { treize } << 12;
    // The first page has no card and is passed over. b| has a blank right side. So a|1 and c|3
    // make 2.
    QTest::addRow("page sans carte puis page")
        << QList<QStringList> { { "|x" }, { "a|1", "b|" }, { "c|3" } } << 2;
}

// The Total is what the pupil can find: playing every card reaches it exactly.
void tst_donne::total_des_paires_distribuees()
{
    QFETCH(QList<QStringList>, pages);
    QFETCH(int, total);
    Donne d;
    d.charger(exercice_de(pages));
    // The content's own total_paires counts every line that exercice_de wrote. Donne's total must
    // count only the pairs it will deal.
    QCOMPARE(d.total_paires(), total);
    jouer_tout(d);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(d.paires_trouvees(), total);
}

void tst_donne::secondes_hors_pause()
{
    Donne d(sans_melange());
    d.charger(exercice_de({ { "a|1" }, { "b|2" } }));
    // No page is in play yet, so this second is not counted.
    d.seconde(); // before the first deal
    d.distribuer_page();
    d.seconde();
    d.seconde();
    d.demander_aide();
    // Unshuffled, cards 0 and 1 are a and 1: this click and the next find the only pair of the
    // page.
    d.cliquer(0);
    d.cliquer(1);
    QVERIFY(d.page_finie() && d.autre_page());
    // Ticks between a finished page and the next deal are not counted, so the total stays at the
    // two seconds of play.
    d.seconde(); // the pause before the next page
    QCOMPARE(d.secondes(), 2);
    d.distribuer_page();
    d.seconde();
    QCOMPARE(d.secondes(), 3);
    QCOMPARE(d.aides(), 1);
    QCOMPARE(d.total_paires(), 2);
}

void tst_donne::exemples_jouables_data()
{
    QTest::addColumn<QString>("chemin");
    // ZUMI_SOURCES is the source folder given at build time; the samples are its .ZUM files.
    const QDir d(QStringLiteral(ZUMI_SOURCES "/exercices"));
    const QStringList noms = d.entryList({ "*.ZUM" }, QDir::Files);
    // Fewer than eight samples would mean the folder was not found or is incomplete.
    QVERIFY(noms.size() >= 8);
    for (const QString& n : noms)
        QTest::addRow("%s", qPrintable(n)) << d.filePath(n);
}

void tst_donne::exemples_jouables()
{
    // Each sample, played by finding every card's partner, ends with all its pairs found.
    QFETCH(QString, chemin);
    const auto contenu = charger_exercice_fichier(chemin);
    QVERIFY(contenu);
    QVERIFY(!contenu->titre.isEmpty());
    QVERIFY(contenu->police >= 0 && contenu->police <= 2);
    Donne d;
    d.charger(*contenu);
    int pages = 0;
    while (d.distribuer_page()) {
        ++pages;
        QVERIFY(pages <= pages_max);
        while (!d.page_finie()) {
            int i = 0;
            while (!d.cartes()[i].visible)
                ++i;
            QCOMPARE(d.cliquer(i), Donne::Clic::Choisie);
            const int partenaire = carte(d, d.cartes()[i].etiquette);
            QVERIFY(partenaire >= 0 && partenaire != i);
            QCOMPARE(d.cliquer(partenaire), Donne::Clic::Trouvee);
        }
        if (!d.autre_page())
            break;
    }
    // Once every page is played, no further deal is possible.
    QVERIFY(!d.distribuer_page());
    // Donne must reach the total that the file loader counted, not only its own total.
    QCOMPARE(d.paires_trouvees(), contenu->total_paires);
    QCOMPARE(d.paires_trouvees(), d.total_paires());
    QCOMPARE(d.erreurs(), 0);
    QVERIFY(pages >= 1);
}

QTEST_GUILESS_MAIN(tst_donne)
#include "tst_donne.moc"
