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
    QTest::addColumn<QByteArray>("debut");
    // The same sheet saved as Unicode text, as a CSV in UTF-8, and as both workbooks.
    const QByteArray genres("Le masculin et le f\xe9minin\r\nun b\x9cuf|une vache\r\n"
                            "\xab\xa0le chat\xa0\xbb|\xab\xa0la chatte\xa0\xbb\r\n");
    QTest::addRow("Unicode text") << "genres_utf16.txt" << QString::fromUtf8("Le masculin et le féminin") << 5
                                  << genres;
    QTest::addRow("UTF-8 CSV") << "genres_utf8.csv" << QString::fromUtf8("Le masculin et le féminin") << 5 << genres;
    const QByteArray liste("Masculin et f\xe9minin\r\nle chat|la chatte\r\nle b\x9cuf|la vache\r\n");
    QTest::addRow("ods") << "classeur/liste.ods" << QString::fromUtf8("Masculin et féminin") << 9 << liste;
    QTest::addRow("xlsx") << "classeur/liste.xlsx" << QString::fromUtf8("Masculin et féminin") << 9 << liste;
}

void tst_liste_jouee::importee_puis_jouee()
{
    QFETCH(QString, fichier);
    QFETCH(QString, titre);
    QFETCH(int, paires);
    QFETCH(QByteArray, debut);
    Banc b;
    auto e = b.ouvrir(QString());
    const QString cible = b.etat.texte_retour;
    e->montrer_ouvre = [&]() { b.etat.fichier_import = "0" + donnees + fichier; };
    // The heading row is no pair.
    boites_pendant([&]() { e->btn_importer->trigger(); }, QMessageBox::No);
    QCOMPARE(e->Saisie_titre->text(), titre);
    const QStringList demi = boites_pendant([&]() { e->enregistrer(); });
    // A row with one item is named, and completed as the teacher would.
    if (!demi.isEmpty()) {
        QVERIFY2(demi.first().startsWith(b.etat.texte_caption(914)), qPrintable(demi.first()));
        for (int r = 0; r < paires_max; ++r)
            if (e->saisie_gauche[r]->text().isEmpty() != e->saisie_droite[r]->text().isEmpty())
                taper(e->saisie_gauche[r]->text().isEmpty() ? e->saisie_gauche[r] : e->saisie_droite[r], "loup");
        QVERIFY(e->enregistrer());
    }
    const QByteArray ecrit = octets(cible);
    QVERIFY2(ecrit.startsWith(debut), ecrit.constData());
    QVERIFY(ecrit.endsWith("\r\n") && !ecrit.contains("\n\n") && ecrit.count("\n") == ecrit.count("\r\n"));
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
