// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "exercise/aide.h"
#include "exercise/exercice.h"

#include "common/c_fic.h"
#include "common/etat_commun.h"
#include "modal.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/elision.h"
#include "platform/garde_clic.h"
#include "platform/son.h"
#include "results/journal.h"
#include "results/ligne_resultat.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "etiquettes.h"
#include "banc_exercice.h"

namespace {

EtiquetteBouton* carte(exercice& w, const QString& texte)
{
    for (EtiquetteBouton* c : w.texte_gauche)
        if (!c->isHidden() && c->text() == texte)
            return c;
    return nullptr;
}

int cartes_visibles(exercice& w)
{
    int n = 0;
    for (EtiquetteBouton* c : w.texte_gauche)
        n += !c->isHidden();
    return n;
}

void cliquer(exercice& w, const QString& texte)
{
    EtiquetteBouton* c = carte(w, texte);
    QVERIFY2(c, qPrintable(texte));
    QTest::mouseClick(c, Qt::LeftButton);
}

QColor fond(QWidget* w)
{
    return w->palette().color(QPalette::Window);
}

void montrer(exercice& w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

const QColor gris_clair(192, 192, 192);

// Clicks Quit and acknowledges the message box that follows; returns its text.
QString quitter_et_lire_message(exercice& w)
{
    QString message;
    quand_modal([&message](QWidget* m) {
        if (auto* boite = qobject_cast<QMessageBox*>(m)) {
            message = boite->text();
            boite->button(QMessageBox::Ok)->click();
        }
    });
    QTest::mouseClick(w.btn_quitter, Qt::LeftButton);
    return message;
}

// The clock of the double-click guard, moved by hand.
qint64 instant = 0;

} // namespace

class tst_exercice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void une_paire_data();
    void une_paire();
    void annuler_et_erreur();
    void pages_data();
    void pages();
    void horloge_sans_pause();
    void quitter_pendant_le_jeu();
    void echap_sans_resultat();
    void resultats_gardes_si_refuses();
    void resultats_non_inscriptibles();
    void journal_non_inscriptible();
    void aide_absente();
    void sans_paire();
    void double_clic();
    void sons_data();
    void sons();
    void disposition();
    void police_inconnue();
    void quitter_apres_page_suivante_data();
    void quitter_apres_page_suivante();
    void total_sans_cote_blanc();
    void textes_sans_balises();
    void consigne_longue_data();
    void consigne_longue();
};

void tst_exercice::une_paire_data()
{
    QTest::addColumn<QString>("premiere");
    QTest::addColumn<QString>("seconde");
    QTest::addRow("left then right") << "chat"
                                     << "cat";
    QTest::addRow("right then left") << "cat"
                                     << "chat";
}

void tst_exercice::une_paire()
{
    QFETCH(QString, premiere);
    QFETCH(QString, seconde);
    Installation inst;
    inst.exercice_de({ "Un chat", "chat|cat", "-----", "@P0", "@G1", "@T1" });
    exercice w(inst.etat, sources());
    montrer(w);
    QCOMPARE(w.Etiqu_bil[0]->text(), QStringLiteral("24-03-05"));
    QCOMPARE(w.Etiqu_bil[1]->text(), QStringLiteral("Léa"));
    QCOMPARE(w.Etiqu_bil[2]->text(), QStringLiteral("Un chat"));
    QCOMPARE(w.Etiqu_bil[3]->text(), QStringLiteral("1"));
    QCOMPARE(cartes_visibles(w), 2);
    QVERIFY(w.chrono->isActive());
    QVERIFY(w.btn_quitter->isVisible());
    QCOMPARE(w.btn_quitter->text(), inst.etat.texte_caption(15));

    cliquer(w, premiere);
    QCOMPARE(fond(carte(w, premiere)), QColor(Qt::white));
    cliquer(w, seconde);
    QCOMPARE(cartes_visibles(w), 0);
    QCOMPARE(w.Etiqu_bil[4]->text(), QStringLiteral("1"));
    QVERIFY(!w.chrono->isActive());
    QVERIFY(!w.BTN_Suite->isVisible());
    QVERIFY(!w.btn_aide->isVisible());
    QVERIFY(w.btn_quitter->isVisible());
    QCOMPARE(w.btn_quitter->text(), inst.etat.texte_caption(12));
}

void tst_exercice::annuler_et_erreur()
{
    Installation inst;
    inst.exercice_de({ "Deux", "chat|cat", "chien|dog", "-----", "@P0", "@G1", "@T1" });
    exercice w(inst.etat, sources());
    montrer(w);
    EtiquetteBouton* chat = carte(w, "chat");
    QVERIFY(chat);

    cliquer(w, "chat");
    cliquer(w, "chat"); // unchosen, nothing counted
    QCOMPARE(fond(chat), gris_clair);
    QCOMPARE(w.regles().carte_choisie(), -1);
    QCOMPARE(w.Etiqu_bil[6]->text(), QStringLiteral("0"));

    cliquer(w, "chat");
    cliquer(w, "dog");
    QCOMPARE(w.Etiqu_bil[6]->text(), QStringLiteral("1"));
    QCOMPARE(fond(chat), gris_clair);
    QCOMPARE(cartes_visibles(w), 4);
    // No card is left chosen: the next click chooses.
    cliquer(w, "dog");
    QCOMPARE(fond(carte(w, "dog")), QColor(Qt::white));
    cliquer(w, "chien");
    QCOMPARE(cartes_visibles(w), 2);
    QCOMPARE(w.Etiqu_bil[4]->text(), QStringLiteral("1"));
    QCOMPARE(w.Etiqu_bil[6]->text(), QStringLiteral("1"));
}

void tst_exercice::pages_data()
{
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<QStringList>("paires"); // the pair found on each page shown, in order
    QTest::addRow("three pages") << QStringList { "Trois", "a|1", "-----", "b|2", "-----", "c|3", "-----" }
                                 << QStringList { "a|1", "b|2", "c|3" };
    QTest::addRow("second page begins blank")
        << QStringList { "Blanc", "a|1", "-----", "", "b|2", "-----" } << QStringList { "a|1" };
}

void tst_exercice::pages()
{
    QFETCH(QStringList, lignes);
    QFETCH(QStringList, paires);
    Installation inst;
    inst.exercice_de(lignes);
    exercice w(inst.etat, sources());
    montrer(w);
    for (int p = 0; p < paires.size(); ++p) {
        const QStringList paire = paires[p].split('|');
        QCOMPARE(cartes_visibles(w), 2);
        QVERIFY(w.btn_quitter->isVisible());
        QVERIFY(!w.BTN_Suite->isVisible());
        cliquer(w, paire[0]);
        cliquer(w, paire[1]);
        QCOMPARE(cartes_visibles(w), 0);
        const bool derniere = p + 1 == paires.size();
        QCOMPARE(w.BTN_Suite->isVisible(), !derniere);
        QCOMPARE(w.btn_quitter->isVisible(), derniere);
        if (!derniere)
            QTest::mouseClick(w.BTN_Suite, Qt::LeftButton);
    }
    QCOMPARE(w.btn_quitter->text(), inst.etat.texte_caption(12));
    QCOMPARE(w.Etiqu_bil[4]->text(), QString::number(paires.size()));
}

void tst_exercice::horloge_sans_pause()
{
    Installation inst;
    inst.exercice_de({ "Deux pages", "a|1", "-----", "b|2", "-----" });
    exercice w(inst.etat, sources());
    montrer(w);
    QVERIFY(w.chrono->isActive());
    QCOMPARE(w.chrono->interval(), 1000);
    w.tic();
    w.tic();
    cliquer(w, "a");
    cliquer(w, "1");
    QVERIFY(!w.chrono->isActive());
    w.tic(); // a tick arriving during the pause
    QCOMPARE(w.Etiqu_bil[7]->text(), QStringLiteral("2"));
    QTest::mouseClick(w.BTN_Suite, Qt::LeftButton);
    QVERIFY(w.chrono->isActive());
    w.tic();
    QCOMPARE(w.Etiqu_bil[7]->text(), QStringLiteral("3"));
}

void tst_exercice::quitter_pendant_le_jeu()
{
    Installation inst;
    inst.etat.option_impression = 1;
    inst.exercice_de(
        { "Animaux", "chat|cat", "chien|dog", "-----", "@ARegarde bien.", "@CRelie.", "@P1", "@G0", "@T2" });
    exercice w(inst.etat, sources());
    montrer(w);
    QCOMPARE(w.Etiq_consigne->text(), QStringLiteral("Relie."));
    QVERIFY(w.btn_aide->isVisible());

    QString texte_aide;
    quand_modal([&texte_aide](QWidget* m) {
        if (auto* a = qobject_cast<aide*>(m)) {
            texte_aide = a->saisie_texte->toPlainText();
            a->Btn_Ok->click();
        }
    });
    QTest::mouseClick(w.btn_aide, Qt::LeftButton);
    QCOMPARE(texte_aide, QStringLiteral("Regarde bien."));
    QCOMPARE(w.Etiqu_bil[5]->text(), QStringLiteral("1"));

    cliquer(w, "chat");
    cliquer(w, "dog");
    cliquer(w, "chat");
    cliquer(w, "cat");
    w.tic();
    w.tic();
    QTest::mouseClick(w.btn_quitter, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));

    QCOMPARE(attendre_envoi(), 0);
    const auto lignes = lire_lignes(inst.resultats());
    QVERIFY(lignes);
    QCOMPARE(*lignes, QStringList { ligne_resultat("24-03-05", "Animaux", 2, 1, 1, 1, 2) });
    QVERIFY(journal_existe(inst.etat));
}

void tst_exercice::echap_sans_resultat()
{
    Installation inst;
    inst.etat.option_impression = 1;
    inst.exercice_de({ "Un chat", "chat|cat", "chien|dog", "-----" });
    exercice w(inst.etat, sources());
    montrer(w);
    cliquer(w, "chat");
    cliquer(w, "cat");
    QTest::keyClick(&w, Qt::Key_Return); // no other key ends the exercise
    QVERIFY(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.chrono->isActive());
    QVERIFY(!QFile::exists(inst.resultats()));
    QVERIFY(!journal_existe(inst.etat));
}

// The results file cannot be written (a folder stands in its place, as a share that refuses
// would): the window closes all the same, the result waits on this computer, the next pupil is
// told calmly that his waits too, and both go to the file in order once it can be written.
void tst_exercice::resultats_gardes_si_refuses()
{
    Installation inst;
    inst.exercice_de({ "Un chat", "chat|cat", "-----" });
    QVERIFY(QDir().mkpath(inst.resultats()));
    for (int secondes : { 0, 1 }) {
        exercice w(inst.etat, sources());
        montrer(w);
        for (int i = 0; i < secondes; ++i)
            w.tic();
        cliquer(w, "chat");
        cliquer(w, "cat");
        // The first pupil leaves without a word; the second hears that his result waits.
        if (secondes == 0)
            QTest::mouseClick(w.btn_quitter, Qt::LeftButton);
        else
            QCOMPARE(quitter_et_lire_message(w), inst.etat.texte_caption(594));
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(attendre_envoi(), secondes + 1);
    }
    const QStringList attendues { ligne_resultat("24-03-05", "Un chat", 1, 1, 0, 0, 0),
        ligne_resultat("24-03-05", "Un chat", 1, 1, 0, 0, 1) };
    QCOMPARE(attente::envoi().carnet().lignes_de(inst.resultats()), attendues);
    // The share takes them again.
    QVERIFY(QDir(inst.resultats()).removeRecursively());
    QCOMPARE(attendre_envoi(), 0);
    QCOMPARE(*lire_lignes(inst.resultats()), attendues);
}

// This computer cannot keep the result (its state folder cannot be made): written straight to
// the class folder; when that fails too, the pupil is told and the window stays open.
void tst_exercice::resultats_non_inscriptibles()
{
    Installation inst;
    inst.exercice_de({ "Un chat", "chat|cat", "-----" });
    const QString etat_local = attente::envoi().carnet().chemin().section('/', 0, -2);
    QDir(etat_local).removeRecursively();
    QVERIFY(QDir().mkpath(QFileInfo(etat_local).path()));
    ecrire_octets(etat_local, "pas un dossier");
    // A folder where the results file should be: no append can succeed, even as root.
    QVERIFY(QDir().mkpath(inst.resultats()));
    exercice w(inst.etat, sources());
    montrer(w);
    cliquer(w, "chat");
    cliquer(w, "cat");

    const QString message = quitter_et_lire_message(w);
    QFile::remove(etat_local);
    // What the teacher needs: the file, and why.
    QVERIFY2(message.startsWith(inst.etat.texte_caption(588)), qPrintable(message));
    QVERIFY2(message.contains(inst.resultats()), qPrintable(message));
    QVERIFY(w.isVisible());
    QVERIFY(w.support_exo->isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

// The print log refuses the entry: the result itself goes to its file, the log's entry waits
// on this computer; the pupil leaves as usual, so that a second try cannot write twice.
void tst_exercice::journal_non_inscriptible()
{
    Installation inst;
    inst.etat.option_impression = 1;
    inst.exercice_de({ "Un chat", "chat|cat", "-----" });
    const QString bilan = inst.etat.chemin_bilan + "BILAN.RTF";
    QVERIFY(QDir().mkpath(bilan));
    exercice w(inst.etat, sources());
    montrer(w);
    cliquer(w, "chat");
    cliquer(w, "cat");

    QTest::mouseClick(w.btn_quitter, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(attendre_envoi(), 1);
    const auto lignes = lire_lignes(inst.resultats());
    QVERIFY(lignes);
    QCOMPARE(lignes->size(), 1);
    QCOMPARE(attente::envoi().carnet().lignes_de(bilan).size(), 4);
    QVERIFY(QDir(bilan).removeRecursively());
    QCOMPARE(attendre_envoi(), 0);
    QVERIFY(journal_existe(inst.etat));
}

void tst_exercice::aide_absente()
{
    Installation inst;
    inst.exercice_de({ "Avec aide", "a|1", "-----", "@Aune aide" });
    {
        exercice w(inst.etat, sources());
        montrer(w);
        QVERIFY(w.btn_aide->isVisible());
    }
    inst.exercice_de({ "Sans aide", "a|1", "-----", "b|2", "-----" });
    exercice w(inst.etat, sources());
    montrer(w);
    QVERIFY(!w.btn_aide->isVisible());
    cliquer(w, "a");
    cliquer(w, "1");
    QTest::mouseClick(w.BTN_Suite, Qt::LeftButton);
    QVERIFY(!w.btn_aide->isVisible());
    QVERIFY(w.fenetre_aide->texte().isEmpty());

    // A missing file: an empty board, left by Escape.
    inst.etat.texte_retour = inst.etat.chemin_exercices() + "ABSENT.ZUM";
    exercice vide(inst.etat, sources());
    montrer(vide);
    QCOMPARE(cartes_visibles(vide), 0);
    QVERIFY(!vide.chrono->isActive());
    QCOMPARE(vide.Etiq_consigne->texte_complet(), inst.etat.texte_caption(918));
    QTest::keyClick(&vide, Qt::Key_Escape);
    QVERIFY(!vide.isVisible());
}

// A file of one long line (its line breaks lost) has a title and nothing to join: the board
// says so, and the title is cut as the chooser cuts it.
void tst_exercice::sans_paire()
{
    Installation inst;
    inst.exercice_de({ QString(200'000, QLatin1Char('m')) + "@Cconsigne|chat|cat" });
    exercice w(inst.etat, sources());
    montrer(w);
    QCOMPARE(cartes_visibles(w), 0);
    QCOMPARE(w.Etiqu_bil[2]->text(), QString(4095, QLatin1Char('m')));
    QCOMPARE(w.Etiq_consigne->texte_complet(), inst.etat.texte_caption(918));
    QVERIFY(w.btn_quitter->isVisible());
}

void tst_exercice::double_clic()
{
    Installation inst;
    inst.exercice_de({ "Deux", "chat|cat", "chien|dog", "-----" });
    exercice w(inst.etat, sources());
    montrer(w);
    EtiquetteBouton* chat = carte(w, "chat");
    QVERIFY(chat);
    // What a double-click brings: press, release, double-click, release.
    QTest::mouseClick(chat, Qt::LeftButton);
    QTest::mouseDClick(chat, Qt::LeftButton);
    QTest::mouseRelease(chat, Qt::LeftButton);
    QCOMPARE(fond(chat), QColor(Qt::white));
    const int i = int(std::find(w.texte_gauche.begin(), w.texte_gauche.end(), chat) - w.texte_gauche.begin());
    QCOMPARE(w.regles().carte_choisie(), i);
    // The next single click on the same card unchooses it as usual.
    cliquer(w, "chat");
    QCOMPARE(w.regles().carte_choisie(), -1);
    QCOMPARE(fond(chat), gris_clair);
    QCOMPARE(w.Etiqu_bil[6]->text(), QStringLiteral("0"));
}

void tst_exercice::sons_data()
{
    // Only one of the four sound files is installed: the plays counted are its own.
    QTest::addColumn<int>("caption");
    QTest::addColumn<int>("lectures");
    QTest::addRow("405 found") << 405 << 1;
    QTest::addRow("406 cancelled") << 406 << 1;
    QTest::addRow("407 chosen") << 407 << 3;
    QTest::addRow("408 error") << 408 << 1;
}

void tst_exercice::sons()
{
    QFETCH(int, caption);
    Installation inst;
    inst.etat.option_son = 1;
    QVERIFY(QDir().mkpath(inst.etat.chemin_ressources));
    const QString nom = inst.etat.texte_caption(caption);
    QVERIFY(QFile::copy(QStringLiteral(ZUMI_SOURCES "/ressourc/") + nom, inst.etat.chemin_ressources + nom));
    inst.exercice_de({ "Deux", "chat|cat", "chien|dog", "-----" });
    exercice w(inst.etat, sources());
    montrer(w);
    const int avant = son::nombre_lectures();
    cliquer(w, "chat"); // chosen
    cliquer(w, "chat"); // cancelled
    cliquer(w, "chat"); // chosen
    cliquer(w, "dog"); // error
    cliquer(w, "chat"); // chosen
    cliquer(w, "cat"); // found
    QCOMPARE(w.Etiqu_bil[4]->text(), QStringLiteral("1"));
    QTEST(son::nombre_lectures() - avant, "lectures");
}

void tst_exercice::disposition()
{
    // Card indices at each place of the board, row by row: a pair dealt unshuffled lands far apart.
    const int places[6][4] = { { 8, 2, 12, 10 }, { 4, 13, 1, 6 }, { 7, 3, 5, 9 }, { 11, 15, 23, 22 },
        { 14, 18, 17, 16 }, { 0, 21, 20, 19 } };
    const double x[4] = { 180, 2460, 4740, 7020 };
    const double y[6] = { 900, 1620, 2340, 3060, 3780, 4500 };
    Installation inst;
    inst.exercice_de({ "Un", "a|1", "-----" });
    exercice w(inst.etat, sources());
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(w.texte_gauche[places[r][c]]->geometry(),
                echelle::rect(x[c], y[r], 2175, r == 5 ? 615 : 675));
    QCOMPARE(w.support_exo->size(), echelle::taille(9435, 5775));
    QCOMPARE(w.support_score->geometry(), echelle::rect(120, 120, 9135, 615));
    QCOMPARE(w.btn_quitter->geometry(), w.BTN_Suite->geometry());
}

void tst_exercice::police_inconnue()
{
    Installation inst;
    // "@P" with a digit past the three font captions: the first font, not a caption that names none.
    inst.exercice_de({ "Police", "a|1", "-----", "@P3", "@G0", "@T2" });
    exercice w(inst.etat, sources());
    QCOMPARE(w.texte_gauche[0]->font(), echelle::police(inst.etat.texte_caption(377), 12, false));
    inst.exercice_de({ "Police", "a|1", "-----", "@P2", "@G1", "@T0" });
    exercice w2(inst.etat, sources());
    QCOMPARE(w2.texte_gauche[0]->font(), echelle::police(inst.etat.texte_caption(379), 8.25, true));

    // An empty file: an empty board and no clock.
    inst.exercice_de({});
    exercice vide(inst.etat, sources());
    montrer(vide);
    QCOMPARE(cartes_visibles(vide), 0);
    QVERIFY(!vide.chrono->isActive());
    QVERIFY(vide.btn_quitter->isVisible());
}

void tst_exercice::initTestCase()
{
    // Quit ignores the second click of a double-click on "next page"; the other tests click
    // at once, so the guard gets its own test with its own interval and clock.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    GardeDoubleClic::fixer_horloge([]() { return instant; });
    // No result left waiting by an earlier run.
    QFile::remove(attente::dossier_par_defaut() + "/resultats_en_attente");
}

void tst_exercice::quitter_apres_page_suivante_data()
{
    QTest::addColumn<int>("delai");
    QTest::addColumn<bool>("quitte");
    QTest::addRow("second clic du double-clic") << 90 << false;
    QTest::addRow("juste avant la fin de l'intervalle") << 399 << false;
    QTest::addRow("a la fin de l'intervalle") << 400 << true;
    QTest::addRow("bien apres") << 3000 << true;
}

// Quit takes the place of "next page": the second click of a double-click on "next page" must
// not end the exercise with a partial result.
void tst_exercice::quitter_apres_page_suivante()
{
    QFETCH(int, delai);
    QFETCH(bool, quitte);
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(400);
    Installation inst;
    inst.exercice_de({ "Deux pages", "a|1", "-----", "b|2", "-----" });
    exercice w(inst.etat, sources());
    montrer(w);
    cliquer(w, "a");
    cliquer(w, "1");
    instant = 50000;
    QTest::mouseClick(w.BTN_Suite, Qt::LeftButton);
    QVERIFY(w.btn_quitter->isVisible());
    QCOMPARE(w.btn_quitter->geometry(), w.BTN_Suite->geometry());
    instant += delai;
    QTest::mouseClick(w.btn_quitter, Qt::LeftButton);
    QCOMPARE(!w.isVisible(), quitte);
    attendre_envoi();
    QCOMPARE(QFile::exists(inst.resultats()), quitte);
    if (!quitte) {
        // The page goes on and is played to its end; Quit then records the whole exercise.
        cliquer(w, "b");
        cliquer(w, "2");
        instant += 400;
        QTest::mouseClick(w.btn_quitter, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        attendre_envoi();
        QCOMPARE(*lire_lignes(inst.resultats()),
            QStringList { ligne_resultat("24-03-05", "Deux pages", 2, 2, 0, 0, 0) });
    }
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
}

// A pair line with a blank side deals no card: it is not in the Total either, so the pupil
// who finds every pair reaches it.
void tst_exercice::total_sans_cote_blanc()
{
    Installation inst;
    inst.exercice_de({ "Blancs", "a|1", "|2", "b|  ", "c|3", "-----" });
    exercice w(inst.etat, sources());
    montrer(w);
    QCOMPARE(w.Etiqu_bil[3]->text(), QStringLiteral("2"));
    for (const char* texte : { "a", "1", "c", "3" })
        cliquer(w, texte);
    QCOMPARE(w.Etiqu_bil[4]->text(), QStringLiteral("2"));
    QTest::mouseClick(w.btn_quitter, Qt::LeftButton);
    attendre_envoi();
    QCOMPARE(
        *lire_lignes(inst.resultats()), QStringList { ligne_resultat("24-03-05", "Blancs", 2, 2, 0, 0, 0) });
}

void tst_exercice::textes_sans_balises()
{
    Installation inst;
    inst.etat.nom_eleve = QStringLiteral("<u>Tom</u>");
    inst.exercice_de({ "<b>Titre</b>", "<i>a</i>|1", "-----", "@C<u>Relie</u>" });
    exercice w(inst.etat, sources());
    montrer(w);
    QCOMPARE(etiquettes_a_balises(&w), QStringList());
    QCOMPARE(w.Etiqu_bil[1]->text(), QStringLiteral("<u>Tom</u>"));
    QCOMPARE(w.Etiqu_bil[2]->text(), QStringLiteral("<b>Titre</b>"));
}

void tst_exercice::consigne_longue_data()
{
    QTest::addColumn<QSize>("ecran");
    QTest::addRow("800x600") << QSize(800, 600);
    QTest::addRow("1920x1080") << QSize(1920, 1080);
    QTest::addRow("3840x2160") << QSize(3840, 2160);
}

// An instruction longer than its line is cut with "…", never behind the Help button: whole in
// its tip and at the top of the help window. A short one is left alone in both.
void tst_exercice::consigne_longue()
{
    QFETCH(QSize, ecran);
    echelle::initialiser(ecran);
    const QString longue = QString::fromUtf8("Relie chaque verbe à l'infinitif avec son participe passé, en "
                                             "faisant bien attention aux terminaisons difficiles.");
    Installation inst;
    inst.exercice_de({ "Verbes", "chanter|chanté", "-----", "@AL'infinitif finit par -er.", "@C" + longue });
    exercice w(inst.etat, sources());
    montrer(w);
    const QString montre = w.Etiq_consigne->text();
    QVERIFY2(montre.endsWith(QChar(0x2026)), qPrintable(montre));
    QVERIFY(longue.startsWith(montre.chopped(1)));
    QVERIFY(
        w.Etiq_consigne->fontMetrics().horizontalAdvance(montre) <= w.Etiq_consigne->contentsRect().width());
    QVERIFY(w.Etiq_consigne->geometry().right() < w.btn_aide->geometry().left());
    QVERIFY(w.Etiq_consigne->toolTip().contains(longue));
    QString texte_aide;
    quand_modal([&texte_aide](QWidget* m) {
        if (auto* a = qobject_cast<aide*>(m)) {
            texte_aide = a->saisie_texte->toPlainText();
            a->Btn_Ok->click();
        }
    });
    QTest::mouseClick(w.btn_aide, Qt::LeftButton);
    QCOMPARE(texte_aide, longue + QStringLiteral("\n\nL'infinitif finit par -er."));
    QCOMPARE(w.fenetre_aide->texte(), QStringLiteral("L'infinitif finit par -er."));

    inst.exercice_de({ "Verbes", "chanter|chanté", "-----", "@AL'infinitif finit par -er.", "@CRelie." });
    exercice court(inst.etat, sources());
    montrer(court);
    QCOMPARE(court.Etiq_consigne->text(), QStringLiteral("Relie."));
    QVERIFY(court.Etiq_consigne->toolTip().isEmpty());
    QCOMPARE(court.fenetre_aide->saisie_texte->toPlainText(), QStringLiteral("L'infinitif finit par -er."));
    echelle::initialiser(QSize(800, 600));
}

QTEST_MAIN(tst_exercice)
#include "tst_exercice.moc"
