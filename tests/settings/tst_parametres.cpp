// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "common/etat_commun.h"
#include "common/global.h"
#include "common/mot_passe.h"
#include "groups/groupe.h"
#include "groups/liste_exercices.h"
#include "banc_parametres.h"
#include "installation.h"
#include "modal.h"
#include "platform/controles.h"
#include "platform/cp1252.h"
#include "platform/echelle.h"
#include "platform/fichiers.h"
#include "settings/listes_imprimees.h"
#include "editor/editeur.h"
#include "results/apercu_classe.h"
#include "results/journal.h"
#include "common/c_fic.h"
#include "settings/parametres.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTextDocumentFragment>
#include <QTest>
#include <memory>

namespace {

using namespace banc_parametres;

// Answers the next message box with its first button and keeps its text.
void noter_boite(QString* texte, QMessageBox::StandardButton bouton = QMessageBox::Ok)
{
    // The callback gets each box as it appears; the pointer is copied into the lambda, so the
    // QString it points to must still exist then, as the callers' local variables read with QTRY
    // do.
    quand_fenetre<QMessageBox>([=](QMessageBox* boite) {
        *texte = boite->text();
        // Clicks the button of the requested kind, Ok by default; a box without that button is
        // rejected instead, so no box stays open and blocks the run.
        if (QAbstractButton* b = boite->button(bouton))
            b->click();
        else
            boite->reject();
    });
}

} // namespace

// QObject gives the slot machinery QTest needs; BancParametres is mixed in so its members can be
// used unqualified beside the banc_parametres helpers.
class tst_parametres : public QObject, public BancParametres {
    Q_OBJECT
private slots:
    // QTest runs initTestCase once before all tests and init before each one; each slot ending in
    // _data fills the rows its same-named test reads with QFETCH.
    void initTestCase();
    void init();
    void ouverture_sans_fichiers();
    void changer_enregistrer_rouvrir();
    void echap_ne_change_rien();
    void enregistrement_data();
    void enregistrement();
    void mot_passe_refuse();
    void ecriture_refusee_data();
    void ecriture_refusee();
    void caracteres_hors_1252();
    void fleches();
    void conseils();
    void imprimer_liste();
    void imprimer_selection();
    void effacer();
    void disposition_data();
    void disposition();
    void editeur_data();
    void editeur();
    void vue_de_la_classe();

};

void tst_parametres::initTestCase()
{
    // Sizes are scaled from an 800x600 screen; disposition changes this for one window and sets it
    // back, so the other tests all see the same layout.
    echelle::initialiser(QSize(800, 600));
}

void tst_parametres::init()
{
    // Run before every test so each starts from the same files; the tests then expect three
    // offered exercises in title order, Les chats, Les chiens and Les ours, and none chosen.
    preparer("Les chats\r\nchat|cat\r\n-----\r\n@AUn animal\r\n");
}

// Opens with neither parameter nor list file: protection off with its controls hidden, sound and
// printing ticked, count labels ending in " (n)". The final loop finds where each file name
// starts: the position of ".ZUM" minus the name's length plus the four characters of ".ZUM"; for
// "CHAT.ZUM" found at 40 that gives 36, and each entry must give colonne_nom_fichier.
void tst_parametres::ouverture_sans_fichiers()
{
    auto f = ouvrir();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), inst->etat.texte_caption(240));
    // The same default is what enregistrement expects written when the name is left blank.
    QCOMPARE(f->Saisie_NomGroupe->text(), inst->etat.texte_caption(110) + " 04");
    QVERIFY(!f->Coche_motPasse->isChecked());
    QVERIFY(f->saisie_motPasse->isHidden());
    QVERIFY(f->Coche_MotPasseEleve->isHidden());
    QVERIFY(f->Coche_son->isChecked());
    QVERIFY(f->Coche_impression->isChecked());
    QCOMPARE(f->Liste_source->count(), 3);
    QCOMPARE(f->Liste_retenus->count(), 0);
    QCOMPARE(f->etiqu_source->text(), inst->etat.texte_caption(250) + " (3)");
    QCOMPARE(f->Etiqu_retenus->text(), inst->etat.texte_caption(251) + " (0)");
    // The file names stand in one column.
    for (const QString& e : textes(f->Liste_source))
        QCOMPARE(e.indexOf(".ZUM") - nom_fichier_entree(e).size() + 4, colonne_nom_fichier);
}

// The first window lives in its own block so it is destroyed after Ok, before the files are read
// and a second window opens on them.
void tst_parametres::changer_enregistrer_rouvrir()
{
    {
        auto f = ouvrir();
        QVERIFY(f);
        f->Saisie_NomGroupe->selectAll();
        QTest::keyClicks(f->Saisie_NomGroupe, "CM2 Dupont");
        // Ticking protection shows the password, confirmation and pupil controls together.
        cliquer(f->Coche_motPasse);
        QVERIFY(f->saisie_motPasse->isVisible());
        QVERIFY(f->Coche_MotPasseEleve->isVisible());
        QVERIFY(f->saisie_confirmation->isVisible());
        // Typed twice, shown as dots, told to a screen reader as a password.
        QTest::keyClicks(f->saisie_motPasse, "Hibou 7");
        QTest::keyClicks(f->saisie_confirmation, "Hibou 7");
        for (QLineEdit* boite : { f->saisie_motPasse, f->saisie_confirmation }) {
            QCOMPARE(boite->echoMode(), QLineEdit::Password);
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(boite);
            QVERIFY(a && a->state().passwordEdit);
            QVERIFY(!a->text(QAccessible::Value).contains(QStringLiteral("Hibou")));
        }
        cliquer(f->Etiqu_Coche_MotPasseEleve); // the text works its box
        QVERIFY(f->Coche_MotPasseEleve->isChecked());
        cliquer(f->Coche_son);
        // In title order, items 0 and 2 are Les chats and Les ours; Les chiens stays offered.
        f->Liste_source->item(0)->setSelected(true);
        f->Liste_source->item(2)->setSelected(true);
        cliquer(f->btn_ajouter);
        QCOMPARE(f->Liste_retenus->count(), 2);
        cliquer(f->Btn_Ok);
        QCOMPARE(f->result(), int(QDialog::Accepted));
        QVERIFY(f->isHidden());
    }
    // Splitting on '\n' gives four parts for three CRLF lines, the last one empty; each kept part
    // still ends in '\r', hence chopped(1) and the "\r" in the expected name and flag lines.
    const QList<QByteArray> lignes = lire(par).split('\n');
    QCOMPARE(lignes.size(), 4);
    QCOMPARE(lignes[0] + lignes[2], QByteArray("CM2 Dupont\r 1 \r"));
    QVERIFY(est_empreinte(QString::fromLatin1(lignes[1].chopped(1))));
    // Typed as "Hibou 7" and checked against "HIBOU 7": the stored digest matches whatever the
    // letter case.
    QVERIFY(mot_passe_correspond(QString::fromLatin1(lignes[1].chopped(1)), QStringLiteral("HIBOU 7")));
    // The list file's first line holds two digits, sound then printing; sound was unticked, so
    // "01", followed by the chosen exercises.
    QCOMPARE(lire(lst),
        cp1252::encoder("01\r\n" + ligne_exercice("Les chats", "CHAT.ZUM") + "\r\n"
            + ligne_exercice("Les ours", "OURS.ZUM") + "\r\n"));

    auto f = ouvrir();
    QVERIFY(f);
    QCOMPARE(f->Saisie_NomGroupe->text(), QStringLiteral("CM2 Dupont"));
    QVERIFY(f->Coche_motPasse->isChecked());
    QVERIFY(f->saisie_motPasse->isVisible());
    // Never shown again, not even as dots: the boxes are empty until a new one is typed.
    QCOMPARE(f->saisie_motPasse->text(), QString());
    QCOMPARE(f->saisie_confirmation->text(), QString());
    // The boxes are empty yet the stored password is kept, so Ok without typing would not drop
    // protection.
    QVERIFY(f->mot_passe_garde());
    QVERIFY(f->Coche_MotPasseEleve->isChecked());
    QVERIFY(!f->Coche_son->isChecked());
    QVERIFY(f->Coche_impression->isChecked());
    QCOMPARE(textes(f->Liste_retenus),
        QStringList({ ligne_exercice("Les chats", "CHAT.ZUM"), ligne_exercice("Les ours", "OURS.ZUM") }));
    QCOMPARE(textes(f->Liste_source), QStringList { ligne_exercice("Les chiens", "CHIEN.ZUM") });
    // The shared state's options agree with the saved file: 0 for sound, 1 for printing.
    QCOMPARE(inst->etat.option_son, 0);
    QCOMPARE(inst->etat.option_impression, 1);
}

// Escape, pressed inside the password box after changes to every kind of control, rejects the
// window, and both files keep their exact bytes.
void tst_parametres::echap_ne_change_rien()
{
    const QByteArray par_avant = "CE1\r\n-\r\n 0 \r\n";
    const QByteArray lst_avant = cp1252::encoder("11\r\n" + ligne_exercice("Les chats", "CHAT.ZUM") + "\r\n");
    ecrire(par, par_avant);
    ecrire(lst, lst_avant);
    auto f = ouvrir();
    QVERIFY(f);
    QTest::keyClicks(f->Saisie_NomGroupe, " bis");
    cliquer(f->Coche_motPasse);
    QTest::keyClicks(f->saisie_motPasse, "abc");
    // Clicking the label toggles the printing box, as the pupil option's label does for its own
    // box.
    cliquer(f->Etiqu_cocheImpression);
    f->Liste_retenus->item(0)->setSelected(true);
    cliquer(f->btn_retirer);
    QCOMPARE(f->Liste_retenus->count(), 0);
    QTest::keyClick(f->saisie_motPasse, Qt::Key_Escape);
    QCOMPARE(f->result(), int(QDialog::Rejected));
    QVERIFY(f->isHidden());
    QCOMPARE(lire(par), par_avant);
    QCOMPARE(lire(lst), lst_avant);
}

void tst_parametres::enregistrement_data()
{
    // Each row gives the name typed, whether protection stays ticked, the password typed in both
    // boxes, whether the pupil option is ticked, and the exact parameter file expected.
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("protege");
    QTest::addColumn<QString>("mot_passe");
    QTest::addColumn<bool>("eleves");
    QTest::addColumn<QByteArray>("attendu");
    QTest::addRow("blank name: default")
        << "   " << false << "" << false << QByteArray("Classe 04\r\n-\r\n 0 \r\n");
    QTest::addRow("name trimmed") << "  CP  " << false << "" << false << QByteArray("CP\r\n-\r\n 0 \r\n");
    // Protection with an empty password: an empty scrambled line, never "-".
    QTest::addRow("checked, empty box") << "CP" << true << "" << true << QByteArray("CP\r\n\r\n 1 \r\n");
    QTest::addRow("unchecked drops the password")
        << "CP" << false << "secret" << true << QByteArray("CP\r\n-\r\n 0 \r\n");
}

// Protection is always ticked and both boxes filled first; rows with protege false then untick it,
// so what is checked is that hidden values are not written.
void tst_parametres::enregistrement()
{
    QFETCH(QString, nom);
    QFETCH(bool, protege);
    QFETCH(QString, mot_passe);
    QFETCH(bool, eleves);
    auto f = ouvrir();
    QVERIFY(f);
    f->Saisie_NomGroupe->setText(nom);
    cliquer(f->Coche_motPasse);
    f->saisie_motPasse->setText(mot_passe);
    f->saisie_confirmation->setText(mot_passe);
    if (eleves)
        cliquer(f->Coche_MotPasseEleve);
    if (!protege) {
        cliquer(f->Coche_motPasse); // hides and unchecks the pupil option too
        QVERIFY(!f->Coche_MotPasseEleve->isChecked());
        QVERIFY(f->Coche_MotPasseEleve->isHidden());
        QCOMPARE(f->saisie_motPasse->text(), mot_passe); // kept while hidden
    }
    cliquer(f->Btn_Ok);
    QCOMPARE(f->result(), int(QDialog::Accepted));
    // QTEST compares the file with the row's "attendu" column.
    QTEST(lire(par), "attendu");
}

void tst_parametres::mot_passe_refuse()
{
    auto f = ouvrir();
    QVERIFY(f);
    cliquer(f->Coche_motPasse);
    // The two boxes differ: nothing is written, the window stays, the teacher types again.
    QTest::keyClicks(f->saisie_motPasse, "Hibou");
    QTest::keyClicks(f->saisie_confirmation, "Hibu");
    QString texte;
    // Set up before the click so the box is answered when it appears; QTRY then waits for its
    // text.
    noter_boite(&texte);
    cliquer(f->Btn_Ok);
    QTRY_VERIFY(!texte.isEmpty());
    QCOMPARE(texte, inst->etat.texte_caption(942));
    QVERIFY(f->isVisible());
    QVERIFY(!QFile::exists(par));
    QVERIFY(!QFile::exists(lst));
    // After a refusal only the confirmation box is emptied; the first box keeps "Hibou".
    QCOMPARE(f->saisie_confirmation->text(), QString());
    QTest::keyClicks(f->saisie_confirmation, "hibou");
    texte.clear();
    noter_boite(&texte);
    cliquer(f->Btn_Ok);
    QTRY_VERIFY(!texte.isEmpty()); // typed otherwise: the teacher may have meant either
    QVERIFY(f->isVisible());
    QVERIFY(!QFile::exists(par));
    f->saisie_confirmation->setText(QStringLiteral("Hibou"));
    cliquer(f->Btn_Ok);
    QCOMPARE(f->result(), int(QDialog::Accepted));
    // The two boxes must match exactly, case included, yet the saved digest matches "hibou" though
    // "Hibou" was typed.
    QVERIFY(mot_passe_correspond(lire_parametres(inst->etat.chemin_groupes, inst->etat.num_classe)->mot_passe, QStringLiteral("hibou")));
}

void tst_parametres::ecriture_refusee_data()
{
    QTest::addColumn<bool>("bloquer_par");
    QTest::addColumn<int>("message");
    // The parameter file is written first: nothing has changed when it fails.
    QTest::addRow("parameter file") << true << 589;
    // Then the list: the message says the name and passwords are saved, the list is not.
    QTest::addRow("list file") << false << 630;
}

void tst_parametres::ecriture_refusee()
{
    QFETCH(bool, bloquer_par);
    auto f = ouvrir();
    QVERIFY(f);
    // A folder in the way: the system refuses the file whoever runs the test.
    const QString bloque = bloquer_par ? par : lst;
    QVERIFY(QDir().mkpath(bloque));
    f->Saisie_NomGroupe->setText("CM1");
    f->Liste_source->item(1)->setSelected(true);
    cliquer(f->btn_ajouter);
    QString texte;
    noter_boite(&texte);
    cliquer(f->Btn_Ok);
    QTRY_VERIFY(!texte.isEmpty());
    QFETCH(int, message);
    QVERIFY(texte.startsWith(inst->etat.texte_caption(message)));
    QVERIFY(texte.contains(bloque));
    QCOMPARE(lire(par).startsWith("CM1\r\n"), !bloquer_par);
    // Nothing the teacher typed or chose is lost: the window is still there.
    QVERIFY(f->isVisible());
    QCOMPARE(f->Saisie_NomGroupe->text(), QStringLiteral("CM1"));
    QCOMPARE(f->Liste_retenus->count(), 1);
    // Once the way is clear, Ok saves.
    QVERIFY(QDir(bloque).removeRecursively());
    cliquer(f->Btn_Ok);
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QVERIFY(lire(par).startsWith("CM1\r\n"));
    // "11": sound and printing are both still ticked from the defaults.
    QVERIFY(lire(lst).startsWith("11\r\n"));
}

// é, € and œ exist in Windows-1252 and are kept; Ω and ✓ do not and are dropped as typed, in the
// name and the password alike.
void tst_parametres::caracteres_hors_1252()
{
    auto f = ouvrir();
    QVERIFY(f);
    cliquer(f->Coche_motPasse);
    for (QLineEdit* boite : { f->Saisie_NomGroupe, f->saisie_motPasse }) {
        boite->clear();
        // One by one: keyClicks cannot send characters outside Latin-1.
        for (QChar c : QStringLiteral("é€Ωœ✓"))
            QTest::sendKeyEvent(QTest::KeyAction::Click, boite, Qt::Key_unknown, QString(c), {});
        QCOMPARE(boite->text(), QStringLiteral("é€œ"));
    }
}

// Les chats and Les chiens are chosen, leaving Les ours offered with counts (1) and (2); Les chats
// then goes back before Les ours.
void tst_parametres::fleches()
{
    auto f = ouvrir();
    QVERIFY(f);
    // Nothing chosen: nothing moves, the counts stay.
    cliquer(f->btn_ajouter);
    QCOMPARE(f->Liste_source->count(), 3);
    QCOMPARE(f->Liste_retenus->count(), 0);
    // Shift+click chooses a run of entries, as in any list.
    QListWidget* l = f->Liste_source;
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(0)).center());
    QTest::mouseClick(
        l->viewport(), Qt::LeftButton, Qt::ShiftModifier, l->visualItemRect(l->item(1)).center());
    cliquer(f->btn_ajouter);
    QCOMPARE(textes(f->Liste_retenus),
        QStringList({ ligne_exercice("Les chats", "CHAT.ZUM"), ligne_exercice("Les chiens", "CHIEN.ZUM") }));
    QCOMPARE(f->etiqu_source->text(), inst->etat.texte_caption(250) + " (1)");
    QCOMPARE(f->Etiqu_retenus->text(), inst->etat.texte_caption(251) + " (2)");
    // Back up, into its sorted place.
    f->Liste_retenus->item(0)->setSelected(true);
    cliquer(f->btn_retirer);
    QCOMPARE(textes(f->Liste_source),
        QStringList({ ligne_exercice("Les chats", "CHAT.ZUM"), ligne_exercice("Les ours", "OURS.ZUM") }));
    // The feedback colour is gone once the work is done.
    QCOMPARE(f->btn_retirer->palette().color(QPalette::WindowText), echelle::couleur(1));
}

// Each pair is a control and the caption its tip shows while the mouse is over it; for the chosen
// list it is the viewport, which receives the mouse events of a list widget.
void tst_parametres::conseils()
{
    auto f = ouvrir();
    QVERIFY(f);
    const std::pair<QWidget*, int> tips[] = { { f->Btn_imprimer, 271 }, { f->Btn_ImprimerSelection, 272 },
        { f->btn_effacer, 344 }, { f->Btn_Ok, 245 }, { f->btn_ajouter, 265 }, { f->btn_retirer, 266 },
        { f->Etiqu_NomGroupe, 243 }, { f->Etiqu_Coche_Son, 264 }, { f->Liste_retenus->viewport(), 260 } };
    for (const auto& [controle, tip] : tips) {
        QTest::mouseMove(controle, controle->rect().center());
        QTRY_COMPARE(f->Etiqu_conseil->text(), inst->etat.texte_caption(tip));
        // Emptying the tips line between pairs makes sure each tip shown comes from the next
        // hover, not from the previous one.
        QTest::mouseMove(f.get(), QPoint(2, f->height() / 2));
        QTRY_COMPARE(f->Etiqu_conseil->text(), QString());
    }
}

void tst_parametres::imprimer_liste()
{
    // The printed list goes to the private folder under a fixed name; removing it first makes the
    // content check mean this click wrote it.
    const QString sortie = fichiers::dossier_prive() + nom_liste_imprimee();
    QFile::remove(sortie);
    {
        auto f = ouvrir();
        QVERIFY(f);
        // No program opens RTF files on the test's desktop: the teacher is told where the list is.
        QString texte;
        noter_boite(&texte);
        cliquer(f->Btn_imprimer);
        // The whole offered list is printed, titled "ZUMI".
        QCOMPARE(lire(sortie), rtf_liste(textes(f->Liste_source), "ZUMI"));
        // The print log's copy has a name of its own, in any capitals.
        QVERIFY(partie_fichier(chemin_sortie()).compare(nom_liste_imprimee(), Qt::CaseInsensitive) != 0);
        // The private folder lies inside the installation's temporary folder, so nothing is
        // written outside the run.
        QVERIFY(sortie.startsWith(inst->tmp.path()));
        QTRY_COMPARE(texte,
            inst->etat.texte_caption(651) + inst->etat.fin_ligne + QDir::toNativeSeparators(sortie));
    }
    // An empty list writes nothing at all.
    QFile::remove(sortie);
    // Removing every exercise file empties the offered list for the second window.
    for (const QString& n : QDir(inst->etat.chemin_exercices()).entryList(QDir::Files))
        QFile::remove(inst->etat.chemin_exercices() + n);
    auto f = ouvrir();
    QVERIFY(f);
    cliquer(f->Btn_imprimer);
    QVERIFY(!QFile::exists(sortie));
}

// With nothing selected the button only shows a message and writes nothing; with one entry
// selected it writes that exercise's content and names the file.
void tst_parametres::imprimer_selection()
{
    const QString sortie = fichiers::dossier_prive() + nom_liste_imprimee();
    QFile::remove(sortie);
    auto f = ouvrir();
    QVERIFY(f);
    QString texte;
    noter_boite(&texte);
    cliquer(f->Btn_ImprimerSelection);
    QTRY_COMPARE(texte, inst->etat.texte_caption(317));
    QVERIFY(!QFile::exists(sortie));

    f->Liste_source->item(0)->setSelected(true);
    texte.clear();
    noter_boite(&texte);
    cliquer(f->Btn_ImprimerSelection);
    QTRY_COMPARE(texte,
        inst->etat.texte_caption(651) + inst->etat.fin_ligne + QDir::toNativeSeparators(sortie));
    QCOMPARE(lire(sortie), rtf_contenu({ f->Liste_source->item(0)->text() }, inst->etat.chemin_exercices()));
    // The words "Un animal" from the prepared exercise come out in italics.
    QVERIFY(lire(sortie).contains("\\i Un animal\\i0\\par"));

    // A document that cannot be replaced (a folder in its way here) is told, nothing else changes.
    QVERIFY(QFile::remove(sortie));
    QVERIFY(QDir().mkpath(sortie));
    texte.clear();
    noter_boite(&texte);
    cliquer(f->Btn_ImprimerSelection);
    QTRY_VERIFY(!texte.isEmpty());
    QVERIFY(texte.startsWith(inst->etat.texte_caption(610)));
    QVERIFY(f->isVisible());
    // The failed write leaves the window and the offered list as they were.
    QCOMPARE(f->Liste_source->count(), 3);
}

void tst_parametres::effacer()
{
    auto f = ouvrir();
    QVERIFY(f);
    f->Liste_source->item(1)->setSelected(true);
    // Anything but Yes keeps the files. While the question is asked the button is light magenta.
    QString texte;
    QColor pendant;
    // Captured by reference, unlike noter_boite, so the button's colour can be read while the
    // question is open; No is clicked, keeping the file.
    quand_fenetre<QMessageBox>([&](QMessageBox* boite) {
        texte = boite->text();
        pendant = f->btn_effacer->palette().color(QPalette::WindowText);
        boite->button(QMessageBox::No)->click();
    });
    cliquer(f->btn_effacer);
    QTRY_COMPARE(texte, inst->etat.texte_caption(345));
    QCOMPARE(pendant, echelle::couleur(13));
    // Once answered, the button is back to its usual colour.
    QCOMPARE(f->btn_effacer->palette().color(QPalette::WindowText), echelle::couleur(1));
    QCOMPARE(f->Liste_source->count(), 3);

    f->Liste_source->item(1)->setSelected(true);
    // Item 1 is Les chiens, so Yes removes CHIEN.ZUM from the folder and the list, and the count
    // label shows (2).
    noter_boite(&texte, QMessageBox::Yes);
    cliquer(f->btn_effacer);
    // QTRY because the list changes only after the box has been answered.
    QTRY_COMPARE(f->Liste_source->count(), 2);
    QVERIFY(!QFile::exists(inst->etat.chemin_exercices() + "CHIEN.ZUM"));
    QCOMPARE(f->etiqu_source->text(), inst->etat.texte_caption(250) + " (2)");
}

void tst_parametres::disposition_data()
{
    QTest::addColumn<QSize>("ecran");
    QTest::addRow("800x600") << QSize(800, 600);
    QTest::addRow("1920x1080") << QSize(1920, 1080);
}

// At every screen size each control lies inside the window and the visible ones do not
// overlap, frames and lines aside.
void tst_parametres::disposition()
{
    QFETCH(QSize, ecran);
    // The window takes its sizes when constructed, so it is built at the row's screen size and the
    // scale is then set back to 800x600 for the tests that follow.
    echelle::initialiser(ecran);
    auto f = std::make_unique<parametres>(inst->etat);
    echelle::initialiser(QSize(800, 600));
    cliquer(f->Coche_motPasse); // every control shown
    // Landscape at either screen size.
    QVERIFY(f->width() > f->height());
    QList<QWidget*> controles;
    // Only direct children are checked; each must lie wholly inside the window's rectangle, and a
    // failure names the widget's class.
    for (QWidget* w : f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QVERIFY2(f->rect().contains(w->geometry()), qPrintable(w->metaObject()->className()));
        // Only labels, line edits, lists and check boxes enter the overlap check; buttons and
        // other widgets are left out.
        if (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QListWidget*>(w)
            || qobject_cast<QCheckBox*>(w))
            controles << w;
    }
    // Each pair is compared once, i before j; a failure names the first class and both texts.
    for (int i = 0; i < controles.size(); ++i)
        for (int j = i + 1; j < controles.size(); ++j)
            QVERIFY2(!controles[i]->geometry().intersects(controles[j]->geometry()),
                qPrintable(QString::fromLatin1(controles[i]->metaObject()->className()) + " "
                    + controles[i]->property("text").toString() + " / "
                    + controles[j]->property("text").toString()));
    // The labels' texts fit their place (a button's underlined access letter is no text).
    for (QLabel* l : f->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        // Rich-text labels are measured by their plain text, so tags and the underline of an
        // access letter add no width.
        const QString texte
            = l->textFormat() == Qt::RichText ? QTextDocumentFragment::fromHtml(l->text()).toPlainText() : l->text();
        // Wrapping labels may take several lines, so width alone says nothing for them.
        if (!texte.isEmpty() && !l->wordWrap())
            QVERIFY2(l->fontMetrics().horizontalAdvance(texte) <= l->contentsRect().width(), qPrintable(texte));
    }
    // Every tip is shown whole on the tips line, on two lines where needed.
    QVERIFY(f->Etiqu_conseil->wordWrap());
    // Each of these captions is set in turn on the tips line.
    for (int tip : { 243, 245, 259, 260, 262, 263, 264, 265, 266, 268, 271, 272, 344 }) {
        f->Etiqu_conseil->setText(inst->etat.texte_caption(tip));
        // heightForWidth gives the height the wrapped text needs at the label's current width; it
        // must not exceed the label's height.
        QVERIFY2(f->Etiqu_conseil->heightForWidth(f->Etiqu_conseil->width()) <= f->Etiqu_conseil->height(),
            qPrintable(QString::number(tip)));
    }
}

// A main of its own, instead of QTEST_MAIN, lets the environment be set before QApplication
// starts.
int main(int argc, char** argv)
{
    // A desktop of the test's own, set before anything reads it: no program opens the
    // documents, and the trash is not the user's.
    static QTemporaryDir bureau;
    // All four XDG variables point at the same temporary folder; being static, it lasts until the
    // program ends and is then removed.
    for (const char* variable : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS" })
        qputenv(variable, QFile::encodeName(bureau.path()));
    QApplication app(argc, argv);
    tst_parametres t;
    // QTEST_SET_MAIN_SOURCE_PATH records the source folder so QFINDTESTDATA can find files
    // relative to it.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_parametres.moc"

// The three ways into the editor: what it opens, how, and what the lists show afterwards.
void tst_parametres::editeur_data()
{
    // Each row: which way the editor is opened, the title it must show (empty for a new exercise),
    // whether it opens read-only, and a title the offered list must hold afterwards.
    QTest::addColumn<QString>("depuis");
    QTest::addColumn<QString>("titre_vu");
    QTest::addColumn<bool>("vue_seule");
    QTest::addColumn<QString>("source_apres");
    QTest::addRow("new exercise") << "nouveau" << "" << false << "Les chats";
    QTest::addRow("edit from the offered list") << "source" << "Les chats" << false << "Les chattes";
    QTest::addRow("view from the class's list") << "retenus" << "Les ours" << true << "Les chats";
}

void tst_parametres::editeur()
{
    QFETCH(QString, depuis);
    QFETCH(QString, titre_vu);
    QFETCH(bool, vue_seule);
    QFETCH(QString, source_apres);
    // Les ours starts as the class's only chosen exercise.
    ecrire(lst, cp1252::encoder("11\r\n" + ligne_exercice("Les ours", "OURS.ZUM") + "\r\n"));
    auto f = ouvrir();
    QVERIFY(f);
    QCOMPARE(textes(f->Liste_retenus), QStringList { ligne_exercice("Les ours", "OURS.ZUM") });
    // A move not yet saved: opening a new exercise saves it first, so it is not lost.
    f->Liste_source->item(1)->setSelected(true); // Les chiens
    cliquer(f->btn_ajouter);

    QString titre;
    bool seule = false, ouvert = false;
    // The callback records what the editor shows; opened from the offered list it also renames the
    // exercise and saves, then Escape closes it.
    quand_fenetre<Editeur>([&](Editeur* e) {
        ouvert = true;
        titre = e->Saisie_titre->text();
        seule = e->lecture_seule();
        if (depuis == "source") {
            e->Saisie_titre->setText("Les chattes");
            // A failing QVERIFY here returns from the lambda only, not from the test.
            QVERIFY(e->enregistrer());
        }
        QTest::keyClick(e, Qt::Key_Escape);
    });
    if (depuis == "nouveau") {
        cliquer(f->btn_nouveau);
        // The list file is written before the editor opens: Les chiens and Les ours in title
        // order, options unchanged as "11".
        QCOMPARE(lire(lst),
            cp1252::encoder("11\r\n" + ligne_exercice("Les chiens", "CHIEN.ZUM") + "\r\n"
                + ligne_exercice("Les ours", "OURS.ZUM") + "\r\n"));
    } else {
        QListWidget* liste = depuis == "source" ? f->Liste_source : f->Liste_retenus;
        // MatchStartsWith because each entry holds the title followed by more text, the file name
        // among it.
        QListWidgetItem* item = liste->findItems(titre_vu, Qt::MatchStartsWith).value(0);
        QVERIFY(item);
        liste->setCurrentItem(item);
        // As the system delivers a double-click: a click, then the double-click event.
        const QPoint p = liste->visualItemRect(item).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, p);
    }
    QTRY_VERIFY(ouvert);
    QCOMPARE(titre, titre_vu);
    QCOMPARE(seule, vue_seule);
    // The offered list is read again after the editor closes: the rename shows as "Les chattes",
    // and Les chats stays offered in the other two cases.
    QVERIFY(!f->Liste_source->findItems(source_apres, Qt::MatchStartsWith).isEmpty());
    QVERIFY(f->isVisible());
}

// The sixth button of the top row opens the class overview, which exports the class.
void tst_parametres::vue_de_la_classe()
{
    // The class name set here becomes part of the export file's name checked below.
    inst->etat.nom_classe = "CM2";
    ecrire(inst->etat.chemin_bilan + "ZUM_0300.DAT",
        "26-11-02|Les chats                                    |  12|  10|   0|   2|  45|\r\n");
    // The group file holds the pupil name Zoe padded with spaces; the overview pairs it with the
    // result line.
    ecrire(inst->etat.chemin_groupes + "GROUPE03.DAT", "Zoe" + QByteArray(789, ' '));
    auto f = ouvrir();
    QVERIFY(f);
    // The button's text is rich text, so it is compared as plain text.
    QCOMPARE(QTextDocumentFragment::fromHtml(f->btn_apercu->text()).toPlainText(), inst->etat.texte_caption(660));

    QTemporaryDir dossier;
    bool exporte = false;
    // Inside the overview one row is expected; the file dialog handler is registered before the
    // export click, so the dialog is pointed at the temporary folder and accepted when it opens.
    quand_fenetre<apercu_classe>([&](apercu_classe* a) {
        QCOMPARE(a->tableau->rowCount(), 1);
        quand_fenetre<QFileDialog>([&](QFileDialog* d) {
            d->setDirectory(dossier.path());
            static_cast<QDialog*>(d)->accept();
        });
        QString texte;
        // Any message after the export is answered with Ok; its text is not checked.
        noter_boite(&texte);
        QTest::mouseClick(a->btn_exporter, Qt::LeftButton);
        // Set only once the export click returns, so QTRY waits for the whole export.
        exporte = true;
        a->reject();
    });
    cliquer(f->btn_apercu);
    QTRY_VERIFY(exporte);
    const QStringList fichiers = QDir(dossier.path()).entryList(QDir::Files);
    QCOMPARE(fichiers.size(), 1);
    // One file, named from "ZUMI-" and the class name.
    QVERIFY(fichiers.first().startsWith("ZUMI-CM2-"));
    // The export line joins the pupil name from the group file with the exercise title and the
    // figures of the result line, separated by semicolons.
    QVERIFY(lire(dossier.filePath(fichiers.first())).contains("Zoe;Les chats;02/11/2026;10;12;0;2;45;1"));
    // Closing the overview leaves the settings window open.
    QVERIFY(f->isVisible());
}
