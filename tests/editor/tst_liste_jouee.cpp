// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// A teacher's word list in each form a spreadsheet saves becomes an exercise that a pupil
// plays: imported, saved, then its first page dealt and every pair joined on the board.
#include "editor/editeur.h"
#include "exercise/exercice.h"
#include "exercise/fichier_exercice.h"
#include "platform/controles.h"
#include "platform/elision.h"
#include "platform/garde_clic.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyleHints>

#include "banc_editeur.h"

namespace {

const QString donnees = QStringLiteral(ZUMI_SOURCES "/tests/data/editor/");

EtiquetteBouton* carte(exercice& w, const QString& texte)
{
    for (EtiquetteBouton* c : w.texte_gauche)
        if (!c->isHidden() && c->text() == texte)
            return c;
    return nullptr;
}

} // namespace

class tst_liste_jouee : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void importee_puis_jouee_data();
    void importee_puis_jouee();
};

void tst_liste_jouee::initTestCase()
{
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    GardeDoubleClic::fixer_horloge([]() { return qint64(0); });
}

void tst_liste_jouee::importee_puis_jouee_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<int>("paires");
    QTest::addColumn<bool>("demi");
    QTest::addColumn<QByteArray>("ecrit");
    // The same sheet saved as Unicode text, as a CSV in UTF-8, and as both workbooks. What is
    // written is compared whole: the French quotes' narrow no-break spaces become the no-break
    // space (A0) of Windows-1252.
    const QByteArray fin("-----\r\n@P0\r\n@G1\r\n@T1\r\n");
    const QByteArray genres("Le masculin et le f\xe9minin\r\nun b\x9cuf|une vache\r\n"
                            "\xab\xa0le chat\xa0\xbb|\xab\xa0la chatte\xa0\xbb\r\nun \xe9l\xe8ve|une \xe9l\xe8ve\r\n"
                            "le p\xe8re|la m\xe8re\r\nO\xf9 est-il\xa0?|O\xf9 est-elle\xa0?\r\n"
        + fin);
    QTest::addRow("Unicode text") << "genres_utf16.txt" << QString::fromUtf8("Le masculin et le féminin") << 5
                                  << false << genres;
    QTest::addRow("UTF-8 CSV") << "genres_utf8.csv" << QString::fromUtf8("Le masculin et le féminin") << 5 << false
                               << genres;
    // The row with its left cell empty is completed with "loup".
    const QByteArray liste("Masculin et f\xe9minin\r\nle chat|la chatte\r\nle b\x9cuf|la vache\r\n"
                           "\xab\xa0non\xa0\xbb|\xab\xa0oui\xa0\xbb\r\nle ma\xeetre|la ma\xeetresse\r\n"
                           "3,5|trois et demi\r\nun lion|une lionne\r\nle  h\xe9ros|l'h\xe9ro\xefne\r\n"
                           "loup|la louve seule\r\nle loup|la louve\r\n"
        + fin);
    QTest::addRow("ods") << "classeur/liste.ods" << QString::fromUtf8("Masculin et féminin") << 9 << true << liste;
    QTest::addRow("xlsx") << "classeur/liste.xlsx" << QString::fromUtf8("Masculin et féminin") << 9 << true << liste;
}

void tst_liste_jouee::importee_puis_jouee()
{
    QFETCH(QString, fichier);
    QFETCH(QString, titre);
    QFETCH(int, paires);
    QFETCH(bool, demi);
    QFETCH(QByteArray, ecrit);
    Banc b;
    auto e = b.ouvrir(QString());
    const QString cible = b.etat.texte_retour;
    e->montrer_ouvre = [&]() { b.etat.fichier_import = "0" + donnees + fichier; };
    // The heading row is no pair.
    boites_pendant([&]() { e->btn_importer->trigger(); }, QMessageBox::No);
    QCOMPARE(e->Saisie_titre->text(), titre);
    const QStringList dits = boites_pendant([&]() { e->enregistrer(); });
    // A row with one item is named, and completed as the teacher would.
    QCOMPARE(!dits.isEmpty(), demi);
    if (demi) {
        QVERIFY2(dits.first().startsWith(b.etat.texte_caption(914)), qPrintable(dits.first()));
        for (int r = 0; r < paires_max; ++r)
            if (e->saisie_gauche[r]->text().isEmpty() != e->saisie_droite[r]->text().isEmpty())
                taper(e->saisie_gauche[r]->text().isEmpty() ? e->saisie_gauche[r] : e->saisie_droite[r], "loup");
        QVERIFY(e->enregistrer());
    }
    QCOMPARE(octets(cible), ecrit);
    e.reset();

    // The pupil's board: every pair of page 1 joined by its two cards.
    const std::optional<ContenuExercice> lu = charger_exercice_fichier(cible);
    QVERIFY(lu);
    b.etat.nom_eleve = QStringLiteral("Léa");
    b.etat.fichier_resultats = QStringLiteral("ZUM_0000.DAT");
    exercice w(b.etat, { {}, []() { return QDate(2026, 12, 13); } });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.Etiqu_bil[2]->text(), titre);
    QCOMPARE(w.Etiqu_bil[3]->text(), QString::number(paires));
    int trouvees = 0;
    for (const QString& ligne : lu->pages[0]) {
        const auto paire = separer_paire(ligne);
        if (!paire)
            continue;
        EtiquetteBouton* gauche = carte(w, paire->first);
        EtiquetteBouton* droite = carte(w, paire->second);
        QVERIFY2(gauche && droite, qPrintable(ligne));
        QTest::mouseClick(gauche, Qt::LeftButton);
        QTest::mouseClick(droite, Qt::LeftButton);
        QVERIFY(gauche->isHidden() && droite->isHidden());
        QCOMPARE(w.Etiqu_bil[4]->text(), QString::number(++trouvees));
    }
    QVERIFY(trouvees > 0);
}

QTEST_MAIN(tst_liste_jouee)
#include "tst_liste_jouee.moc"
