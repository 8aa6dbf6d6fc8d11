// The main window driven as a user would: mouse on the name cells, keys, group arrows,
// answers to its boxes, in a temporary installation folder.
#include "common/boite_saisie.h"
#include "common/etat_commun.h"
#include "common/global.h"
#include "common/splash.h"
#include "groups/choix_elv.h"
#include "groups/groupe.h"
#include "platform/controles.h"
#include "platform/echelle.h"

#include "modal.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <sys/stat.h>

namespace {

// Answers the modal windows that open while it lives, in order, and notes what each one said.
// A window nobody expected is noted with a leading '?' and closed, so a test never hangs.
class Repondeur {
public:
    // genre picks the action; bouton is read only for Bouton and texte only for Saisie.
    struct Reponse {
        enum Genre { Bouton, Saisie, Fermer } genre;
        QMessageBox::StandardButton bouton = QMessageBox::NoButton;
        QString texte;
    };
    static Reponse bouton(QMessageBox::StandardButton b) { return { Reponse::Bouton, b, {} }; }
    static Reponse saisie(const QString& t) { return { Reponse::Saisie, QMessageBox::NoButton, t }; }
    static Reponse fermer() { return { Reponse::Fermer, QMessageBox::NoButton, {} }; }

    // Answers are used in the order given. With fermer_les_autres set, windows beyond the queue
    // are noted by their bare text; otherwise they get the '?' prefix. Either way they are closed.
    // The 10 ms timer keeps firing while a modal window runs its own event loop, which is how the
    // answers reach it.
    explicit Repondeur(std::initializer_list<Reponse> reponses = {}, bool fermer_les_autres = false)
        : attendues(reponses)
        , tout_fermer(fermer_les_autres)
    {
        QObject::connect(&minuterie, &QTimer::timeout, [this]() { essayer(); });
        minuterie.start(10);
    }

    // One entry per modal window handled: a message box's text, an input box's prompt, or the
    // class name of any other window.
    QStringList vus;
    // True once every queued answer has been used; answers left unused are not an error unless a
    // test checks this.
    bool toutes_donnees() const { return attendues.empty(); }

private:
    // Called on each tick and handles at most one window. After a window is answered it is closed
    // or hidden, so the next tick sees the next one.
    void essayer()
    {
        QWidget* w = QApplication::activeModalWidget();
        // Nothing modal, or a modal window that is not shown yet: the next tick tries again.
        if (!w || !w->isVisible())
            return;
        QString texte;
        if (auto* boite = qobject_cast<QMessageBox*>(w))
            texte = boite->text();
        else if (auto* saisie = qobject_cast<boite_saisie*>(w))
            texte = saisie->Etiqu_comment->text();
        else
            texte = QString::fromLatin1(w->metaObject()->className());
        // Null for modal widgets that are not dialogs; these are closed with close() instead of
        // reject().
        auto* dialogue = qobject_cast<QDialog*>(w);
        if (attendues.empty()) {
            vus << (tout_fermer ? texte : QLatin1Char('?') + texte);
            dialogue ? dialogue->reject() : void(w->close());
            return;
        }
        vus << texte;
        const Reponse r = attendues.front();
        attendues.pop_front();
        switch (r.genre) {
        // The queued button is clicked only when the window is a message box that has it.
        // Otherwise the dialog is rejected so the test cannot hang, and the answer is still used
        // up.
        case Reponse::Bouton:
            if (auto* boite = qobject_cast<QMessageBox*>(w); boite && boite->button(r.bouton))
                boite->button(r.bouton)->click();
            else if (dialogue)
                dialogue->reject();
            break;
        case Reponse::Saisie:
            // An input box gets the text in its field and is accepted, as if typed and confirmed.
            if (auto* saisie = qobject_cast<boite_saisie*>(w)) {
                saisie->saisie_texte->setText(r.texte);
                saisie->accept();
            } else if (dialogue) {
                dialogue->reject();
            }
            break;
        case Reponse::Fermer:
            dialogue ? dialogue->reject() : void(w->close());
            break;
        }
    }

    std::deque<Reponse> attendues;
    bool tout_fermer;
    QTimer minuterie;
};

// A portable installation in a temporary folder: <racine>/zumi/ with ressourc/ and the
// exercise folder, and the groups folder <racine>/_groupes beside it.
class Installation {
public:
    // Only the files directly inside the source ressourc folder are copied; ZUMI_SOURCES must be
    // defined by the build.
    Installation()
    {
        const QDir r(racine.path());
        r.mkpath(QStringLiteral("zumi/ZUM"));
        r.mkpath(QStringLiteral("zumi/ressourc"));
        r.mkpath(QStringLiteral("zumi/_bilan"));
        r.mkpath(QStringLiteral("_groupes"));
        const QDir sources(QStringLiteral(ZUMI_SOURCES "/ressourc"));
        for (const QString& nom : sources.entryList(QDir::Files))
            QFile::copy(sources.filePath(nom), programme() + QStringLiteral("ressourc/") + nom);
    }
    QString programme() const { return racine.path() + QStringLiteral("/zumi/"); }
    QString groupes() const { return racine.path() + QStringLiteral("/_groupes/"); }
    QString bilan() const { return programme() + QStringLiteral("_bilan/"); }

    // Truncates any previous content; if the file cannot be opened, nothing is written and nothing
    // is reported.
    void ecrire(const QString& chemin, const QByteArray& octets) const
    {
        QFile f(chemin);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(octets);
    }
    void groupe(int n, const Eleves& eleves) const
    {
        ecrire(groupes() + nom_fichier_groupe(n), octets_groupe(eleves));
    }
    // An empty array when the file is missing, so a missing file never equals the 792 blanks of an
    // empty group.
    QByteArray fichier_groupe(int n) const
    {
        QFile f(groupes() + nom_fichier_groupe(n));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Records are 18 bytes each, record i starting at 18*i; for example record 3 spans bytes 54 to
    // 71. With 792 bytes that makes 44 records, cells 0 to 43.
    QByteArray fiche(int n, int i) const { return fichier_groupe(n).mid(18 * i, 18); }

    QTemporaryDir racine;
};

// Cells 0 to 4 and 23 hold pupils. Only Bruno (cell 1, "xy") and Zacharie (cell 23, "zz") have
// passwords; every other cell is left at the default.
Eleves classe_type()
{
    Eleves e;
    e[0] = { QStringLiteral("Anne"), QString() };
    e[1] = { QStringLiteral("Bruno"), QStringLiteral("xy") };
    e[2] = { QStringLiteral("Chloé"), QString() };
    e[3] = { QStringLiteral("Dédé"), QString() };
    e[4] = { QStringLiteral("Émile"), QString() };
    e[23] = { QStringLiteral("Zacharie"), QStringLiteral("zz") };
    return e;
}

// The 18-byte record that octets_groupe writes for this pupil in cell 0, so expected records use
// the program's own encoding.
QByteArray fiche(const QString& nom, const QString& mot_passe = QString())
{
    Eleves e;
    e[0] = { nom, mot_passe };
    return octets_groupe(e).left(18);
}

QColor fond(const QWidget* w)
{
    return w->palette().color(QPalette::Window);
}

QColor encre(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

// Each character is sent as its text with Key_unknown, so accented letters reach the box as typed
// text whatever the keyboard layout.
void taper(QWidget* w, const QString& texte)
{
    for (QChar c : texte)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

using Aspect = Choix_elv::Aspect;

// "#n" stands for the text of caption n, anything else for itself (a window's class name).
QStringList textes(const EtatCommun& etat, const QStringList& entrees)
{
    // For example, "#310" becomes etat.texte_caption(310); a class name such as "bilan" is kept as
    // it is.
    QStringList t;
    for (const QString& e : entrees)
        t << (e.startsWith(QLatin1Char('#')) ? etat.texte_caption(e.mid(1).toInt()) : e);
    return t;
}

} // namespace

// Lets Aspect be used as a QTest data column and with QFETCH.
Q_DECLARE_METATYPE(Choix_elv::Aspect)

class TstChoixElv : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void deplacements_saisie_data();
    void deplacements_saisie();
    void clics_data();
    void clics();
    void suppression_data();
    void suppression();
    void suppression_pendant_saisie_data();
    void suppression_pendant_saisie();
    void touches_mot_passe_data();
    void touches_mot_passe();
    void resultats_mot_passe_eleve_data();
    void resultats_mot_passe_eleve();
    void exercice_mot_passe_eleve_data();
    void exercice_mot_passe_eleve();
    void fleches_groupe_0_et_suivant();
    void fleche_nouveau_groupe();
    void fleche_groupe_99();
    void noms_tapes_puis_relus();
    void passage_sur_un_eleve();
    void mot_passe_montre_sous_la_saisie();
    void ecriture_impossible();
    void ecriture_dans_le_groupe_charge();
    void classes_avec_trou_data();
    void classes_avec_trou();
    void groupe_illisible_data();
    void groupe_illisible();
    void textes_bruts();
    void nom_trop_long_data();
    void nom_trop_long();
    void conseil_apres_clic();
    void conseils_data();
    void conseils();
    void saisie_filtree();
    void texte_colle_data();
    void texte_colle();
    void premier_demarrage_data();
    void premier_demarrage();
    void echap_pendant_saisie();
    void quitter_avec_bilan_du_jour();

private:
    // One EtatCommun is shared by every test and data row; each test builds its own Choix_elv on
    // it, and results are read back from it.
    EtatCommun etat;
};

// The scale is set to 800x600 before any window is built. Without
// setQuitOnLastWindowClosed(false), the tests that close the main window with Escape or Quit would
// end the application.
void TstChoixElv::initTestCase()
{
    echelle::initialiser(QSize(800, 600));
    qApp->setQuitOnLastWindowClosed(false);
}

// Down adds 4 and, past 43, takes off 43 (40 -> 1, 41 -> 2); Up is its mirror (3 -> 42, 2 -> 41).
// Left and Right step by one. Only 0 and 43 have moves that go nowhere.
void TstChoixElv::deplacements_saisie_data()
{
    QTest::addColumn<int>("depart");
    QTest::addColumn<int>("touche");
    QTest::addColumn<int>("arrivee");
    QTest::addRow("Up 2 -> 41") << 2 << int(Qt::Key_Up) << 41;
    QTest::addRow("Down 41 -> 2") << 41 << int(Qt::Key_Down) << 2;
    QTest::addRow("Down 43 stays") << 43 << int(Qt::Key_Down) << 43;
    QTest::addRow("Up 0 stays") << 0 << int(Qt::Key_Up) << 0;
    QTest::addRow("Right 3 -> 4") << 3 << int(Qt::Key_Right) << 4;
    QTest::addRow("Left 0 stays") << 0 << int(Qt::Key_Left) << 0;
    QTest::addRow("Right 43 stays") << 43 << int(Qt::Key_Right) << 43;
    QTest::addRow("Down 40 -> 1") << 40 << int(Qt::Key_Down) << 1;
    QTest::addRow("Up 3 -> 42") << 3 << int(Qt::Key_Up) << 42;
    QTest::addRow("Down 5 -> 9") << 5 << int(Qt::Key_Down) << 9;
    QTest::addRow("Up 9 -> 5") << 9 << int(Qt::Key_Up) << 5;
    QTest::addRow("Left 4 -> 3") << 4 << int(Qt::Key_Left) << 3;
}

void TstChoixElv::deplacements_saisie()
{
    QFETCH(int, depart);
    QFETCH(int, touche);
    QFETCH(int, arrivee);
    Installation inst;
    inst.groupe(0, Eleves {});
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    // A click on an empty cell opens saisie_nom over it and makes it the chosen cell.
    QTest::mouseClick(f.btn_nom[depart], Qt::LeftButton);
    QVERIFY(f.saisie_nom->isVisible());
    QCOMPARE(f.eleve_choisi, depart);
    QTest::keyClick(f.saisie_nom, Qt::Key(touche));
    QCOMPARE(f.eleve_choisi, arrivee);
    QVERIFY(f.saisie_nom->isVisible());
    // The box moves with the keys: it sits exactly where the new cell is.
    QCOMPARE(f.saisie_nom->pos(), f.btn_nom[arrivee]->pos());
    // The static case_voisine must agree with what the key did in the window.
    QCOMPARE(Choix_elv::case_voisine(depart, touche), arrivee);
    // 792 blanks are 44 empty records: moving through empty cells commits nothing.
    QCOMPARE(inst.fichier_groupe(0), QByteArray(792, ' ')); // empty boxes write nothing
}

void TstChoixElv::clics_data()
{
    QTest::addColumn<int>("cellule");
    QTest::addColumn<bool>("choisie_avant"); // clicked once with the left button first
    QTest::addColumn<int>("bouton");
    QTest::addColumn<bool>("double_clic");
    QTest::addColumn<bool>("resultats"); // the pupil has a results file
    QTest::addColumn<Aspect>("aspect");
    QTest::addColumn<int>("choisi");
    QTest::addColumn<QStringList>("vus");

    const int g = Qt::LeftButton, d = Qt::RightButton, m = Qt::MiddleButton;
    QTest::addRow("empty, left: name box")
        << 10 << false << g << false << false << Aspect::Vide << 10 << QStringList {};
    QTest::addRow("empty, right: name box")
        << 10 << false << d << false << false << Aspect::Vide << 10 << QStringList {};
    QTest::addRow("pupil, left: selected")
        << 2 << false << g << false << false << Aspect::Choisi << 2 << QStringList {};
    QTest::addRow("pupil, right: selected")
        << 2 << false << d << false << false << Aspect::Choisi << 2 << QStringList {};
    QTest::addRow("selected, left: exercise")
        << 2 << true << g << false << false << Aspect::Eleve << -1 << QStringList {};
    // Right or middle button on a selected pupil without a results file shows only the caption 310
    // message.
    QTest::addRow("selected, right, no results")
        << 2 << true << d << false << false << Aspect::Eleve << -1 << QStringList { "#310" };
    QTest::addRow("selected, middle, no results")
        << 2 << true << m << false << false << Aspect::Eleve << -1 << QStringList { "#310" };
    // With a results file, a window whose class name is "bilan" opens instead.
    QTest::addRow("selected, right, results")
        << 2 << true << d << false << true << Aspect::Eleve << -1 << QStringList { "bilan" };
    // A double click on a pupil who is not selected goes straight to the exercise road.
    QTest::addRow("pupil, double-click: exercise")
        << 3 << false << g << true << false << Aspect::Eleve << -1 << QStringList {};
}

void TstChoixElv::clics()
{
    QFETCH(int, cellule);
    QFETCH(bool, choisie_avant);
    QFETCH(int, bouton);
    QFETCH(bool, double_clic);
    QFETCH(bool, resultats);
    QFETCH(Aspect, aspect);
    QFETCH(int, choisi);
    QFETCH(QStringList, vus);
    Installation inst;
    inst.groupe(0, classe_type());
    // The results file is named by nom_fichier_resultats for group 0 and this cell, in _bilan.
    if (resultats)
        inst.ecrire(inst.bilan() + nom_fichier_resultats(QStringLiteral("ZUM"), 0, cellule), "r\r\n");
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    EtiquetteBouton* c = f.btn_nom[cellule];

    if (choisie_avant) {
        QTest::mouseClick(c, Qt::LeftButton);
        QCOMPARE(f.aspect(cellule), Aspect::Choisi);
    }
    {
        // The exercise road and the results window are other windows: close whatever opens.
        Repondeur r({}, true);
        if (double_clic)
            QTest::mouseDClick(c, Qt::LeftButton);
        else
            QTest::mouseClick(c, Qt::MouseButton(bouton));
        // The road to an exercise opens windows of its own: only the boxes of this window count.
        QStringList vus_ici = r.vus;
        vus_ici.removeAll(QStringLiteral("ouvrir"));
        vus_ici.removeAll(QStringLiteral("exercice"));
        QCOMPARE(vus_ici, textes(etat, vus));
    }
    QCOMPARE(f.aspect(cellule), aspect);
    QCOMPARE(f.eleve_choisi, choisi);
    // The name box is open only when the click left an empty cell.
    QCOMPARE(f.saisie_nom->isVisible(), aspect == Aspect::Vide);
    // Each row is a pair of colour indices for echelle::couleur, background then ink, chosen by
    // int(aspect); the rows must follow the enum order of the three aspects used here.
    const int couleurs[3][2] = { { 8, 15 }, { 1, 15 }, { 11, 1 } };
    QCOMPARE(fond(c), echelle::couleur(couleurs[int(aspect)][0]));
    QCOMPARE(encre(c), echelle::couleur(couleurs[int(aspect)][1]));
    if (aspect == Aspect::Choisi) {
        // Only the rows ending on Choisi use cell 2, which is Chloé; her results file is
        // ZUM_0002.DAT for group 0.
        QCOMPARE(etat.nom_eleve, QStringLiteral("Chloé"));
        QCOMPARE(etat.fichier_resultats, QStringLiteral("ZUM_0002.DAT"));
    }
    // Whatever road the click took, both panels are shown again afterwards.
    QVERIFY(f.support_noms->isVisible());
    QVERIFY(f.support_titre->isVisible());
}

void TstChoixElv::suppression_data()
{
    QTest::addColumn<bool>("confirmer");
    QTest::addColumn<bool>("avec_resultats");
    QTest::addColumn<bool>("effacer_resultats");
    QTest::addColumn<QStringList>("vus");

    // Caption 153 asks whether to delete the pupil; caption 158 asks whether to delete his
    // results.
    const QString question = QStringLiteral("#153");
    const QString resultats = QStringLiteral("#158");
    QTest::addRow("refused") << false << true << false << QStringList { question };
    QTest::addRow("no results files") << true << false << false << QStringList { question };
    QTest::addRow("results deleted too") << true << true << true << QStringList { question, resultats };
    QTest::addRow("results kept") << true << true << false << QStringList { question, resultats };
}

void TstChoixElv::suppression()
{
    QFETCH(bool, confirmer);
    QFETCH(bool, avec_resultats);
    QFETCH(bool, effacer_resultats);
    QFETCH(QStringList, vus);
    Installation inst;
    inst.groupe(0, classe_type());
    // Both of cell 3's results files, with different prefixes and letter case; ZUM_0004.DAT
    // belongs to cell 4 and must survive every row.
    const QStringList siens { "ZUM_0003.DAT", "abc_0003.dat" };
    if (avec_resultats)
        for (const QString& nom : siens)
            inst.ecrire(inst.bilan() + nom, "r\r\n");
    inst.ecrire(inst.bilan() + "ZUM_0004.DAT", "r\r\n");
    const QByteArray avant = inst.fichier_groupe(0);
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    QTest::mouseClick(f.btn_nom[3], Qt::LeftButton);
    {
        // The second answer is used only when the results question appears. In the rows without
        // it, the answer stays queued, which is not checked.
        Repondeur r({ Repondeur::bouton(confirmer ? QMessageBox::Yes : QMessageBox::No),
            Repondeur::bouton(effacer_resultats ? QMessageBox::Yes : QMessageBox::No) });
        QTest::keyClick(&f, Qt::Key_Delete);
        QCOMPARE(r.vus, textes(etat, vus));
    }
    const QByteArray apres = inst.fichier_groupe(0);
    // Only record 3 (bytes 54 to 71) may change: it becomes 18 blanks on confirmation and stays as
    // it was on refusal.
    QCOMPARE(apres.size(), 792);
    QCOMPARE(apres.left(54), avant.left(54));
    QCOMPARE(apres.mid(72), avant.mid(72));
    QCOMPARE(apres.mid(54, 18), confirmer ? QByteArray(18, ' ') : avant.mid(54, 18));
    QCOMPARE(f.btn_nom[3]->text(), confirmer ? QString() : QStringLiteral("Dédé"));
    QCOMPARE(f.aspect(3), confirmer ? Aspect::Vide : Aspect::Choisi);
    QCOMPARE(f.eleve_choisi, confirmer ? -1 : 3);
    for (const QString& nom : siens)
        QCOMPARE(QFile::exists(inst.bilan() + nom), avec_resultats && !effacer_resultats);
    QVERIFY(QFile::exists(inst.bilan() + "ZUM_0004.DAT"));
}

void TstChoixElv::suppression_pendant_saisie_data()
{
    QTest::addColumn<bool>("confirmer");
    QTest::addRow("confirmed: box closed, nothing written from it") << true;
    QTest::addRow("refused: the box stays") << false;
}

void TstChoixElv::suppression_pendant_saisie()
{
    QFETCH(bool, confirmer);
    Installation inst;
    inst.groupe(0, classe_type());
    const QByteArray avant = inst.fichier_groupe(0);
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    // Cell 7 is empty in classe_type, so the click opens the name box there and "Abc" is typed but
    // not yet committed.
    QTest::mouseClick(f.btn_nom[7], Qt::LeftButton);
    QTest::keyClicks(f.saisie_nom, "Abc");
    {
        Repondeur r({ Repondeur::bouton(confirmer ? QMessageBox::Yes : QMessageBox::No) });
        // Delete pressed inside the box must show exactly one question.
        QTest::keyClick(f.saisie_nom, Qt::Key_Delete);
        QVERIFY(r.toutes_donnees());
        QCOMPARE(r.vus.size(), 1);
    }
    QCOMPARE(f.saisie_nom->isVisible(), !confirmer);
    QCOMPARE(f.saisie_nom->text(), confirmer ? QString() : QStringLiteral("Abc"));
    QCOMPARE(f.eleve_choisi, confirmer ? -1 : 7);
    // Neither answer writes anything: confirmation drops the typed name, refusal keeps it only in
    // the box.
    QCOMPARE(inst.fichier_groupe(0), avant);
    if (!confirmer) {
        // After a refusal the name is still pending, and Return stores it in record 7.
        QTest::keyClick(f.saisie_nom, Qt::Key_Return);
        QCOMPARE(inst.fiche(0, 7), fiche("Abc"));
    }
}

void TstChoixElv::touches_mot_passe_data()
{
    QTest::addColumn<bool>("avec_mot_passe"); // the group has a teacher password "abc" (mode 1)
    QTest::addColumn<int>("touche");
    QTest::addColumn<QString>("reponse"); // typed into the password box (mode 1)
    QTest::addColumn<QString>("texte"); // shown by cell 1
    QTest::addColumn<int>("fond");
    QTest::addColumn<int>("encre");
    QTest::addColumn<QString>("mot_passe"); // password of record 1 afterwards

    // In mode 0, F5 and F6 only show a message; the cell and the record stay unchanged.
    QTest::addRow("F5, mode 0: message")
        << false << int(Qt::Key_F5) << QString() << "Bruno" << 11 << 1 << "xy";
    QTest::addRow("F6, mode 0: message")
        << false << int(Qt::Key_F6) << QString() << "Bruno" << 11 << 1 << "xy";
    // The answer "ABC" matches the teacher password "abc" regardless of case; the cell then shows
    // Bruno's password "xy" with other colours.
    QTest::addRow("F5, mode 1: password shown") << true << int(Qt::Key_F5) << "ABC"
                                                << "xy" << 4 << 14 << "xy";
    QTest::addRow("F5, mode 1, wrong password") << true << int(Qt::Key_F5) << "abd"
                                                << "Bruno" << 11 << 1 << "xy";
    // The right answer to F6 erases Bruno's password from his record; he keeps his name.
    QTest::addRow("F6, mode 1: password erased") << true << int(Qt::Key_F6) << "abc"
                                                 << "Bruno" << 11 << 1 << "";
    QTest::addRow("F6, mode 1, wrong password") << true << int(Qt::Key_F6) << ""
                                                << "Bruno" << 11 << 1 << "xy";
}

void TstChoixElv::touches_mot_passe()
{
    QFETCH(bool, avec_mot_passe);
    QFETCH(int, touche);
    QFETCH(QString, reponse);
    QFETCH(QString, texte);
    QFETCH(int, fond);
    QFETCH(int, encre);
    QFETCH(QString, mot_passe);
    Installation inst;
    inst.groupe(0, classe_type());
    // With these settings (second field true, fourth false), the group is in password mode 1.
    if (avec_mot_passe)
        QVERIFY(ecrire_parametres(inst.groupes(), 0,
            { QStringLiteral("CE1"), true, QStringLiteral("abc"), false }, QStringLiteral("Classe")));
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QCOMPARE(etat.mode_mot_passe, avec_mot_passe ? 1 : 0);

    QTest::mouseClick(f.btn_nom[1], Qt::LeftButton);
    {
        // In mode 1 the key opens the password prompt; in mode 0 it shows a message, acknowledged
        // with OK.
        Repondeur r({ avec_mot_passe ? Repondeur::saisie(reponse) : Repondeur::bouton(QMessageBox::Ok) });
        QTest::keyClick(&f, Qt::Key(touche));
        QVERIFY(r.toutes_donnees());
        if (!avec_mot_passe)
            QCOMPARE(r.vus, QStringList { etat.texte_caption(touche == Qt::Key_F5 ? 169 : 168) });
    }
    QCOMPARE(f.btn_nom[1]->text(), texte);
    QCOMPARE(::fond(f.btn_nom[1]), echelle::couleur(fond));
    QCOMPARE(::encre(f.btn_nom[1]), echelle::couleur(encre));
    QCOMPARE(inst.fiche(0, 1), fiche("Bruno", mot_passe));

    // Only the row where the password was shown.
    if (texte == QLatin1String("xy")) {
        // Pressed again: the name comes back, white on red until the selection changes.
        QTest::keyClick(&f, Qt::Key(touche));
        QCOMPARE(f.btn_nom[1]->text(), QStringLiteral("Bruno"));
        QCOMPARE(::fond(f.btn_nom[1]), echelle::couleur(4));
        QCOMPARE(::encre(f.btn_nom[1]), echelle::couleur(15));
        // Choosing another cell turns cell 1 back into an ordinary pupil.
        QTest::mouseClick(f.btn_nom[2], Qt::LeftButton);
        QCOMPARE(f.aspect(1), Aspect::Eleve);
    }
}

void TstChoixElv::resultats_mot_passe_eleve_data()
{
    QTest::addColumn<int>("cellule");
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<bool>("bilan_montre");
    QTest::addColumn<QByteArray>("fiche_apres");

    // The fourth settings field set to true gives mode 2 (checked in the test). Here the pupil's
    // own password opens his results, regardless of case, and so does the teacher password.
    QTest::addRow("own password, other case") << 1 << "XY" << true << fiche("Bruno", "xy");
    QTest::addRow("teacher password") << 1 << "Prof" << true << fiche("Bruno", "xy");
    QTest::addRow("wrong password") << 1 << "xz" << false << fiche("Bruno", "xy");
    // Chloé has no password: the first answer becomes her password and is written into her record.
    QTest::addRow("first password chosen") << 2 << "k9" << true << fiche(QStringLiteral("Chloé"), "k9");
    // An empty answer stores nothing and opens nothing.
    QTest::addRow("first password, empty answer") << 2 << "" << false << fiche(QStringLiteral("Chloé"));
    // Only the pupil's own password or the group's teacher password open his results.
    QTest::addRow("master password") << 1 << "tuvale" << false << fiche("Bruno", "xy");
}

void TstChoixElv::resultats_mot_passe_eleve()
{
    QFETCH(int, cellule);
    QFETCH(QString, reponse);
    QFETCH(bool, bilan_montre);
    QFETCH(QByteArray, fiche_apres);
    Installation inst;
    inst.groupe(0, classe_type());
    QVERIFY(ecrire_parametres(inst.groupes(), 0,
        { QStringLiteral("CE1"), true, QStringLiteral("prof"), true }, QStringLiteral("Classe")));
    inst.ecrire(inst.bilan() + nom_fichier_resultats(QStringLiteral("ZUM"), 0, cellule), "r\r\n");
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QCOMPARE(etat.mode_mot_passe, 2);

    QTest::mouseClick(f.btn_nom[cellule], Qt::LeftButton);
    {
        // The prompt is answered; a results window that follows is noted under its class name
        // "bilan".
        Repondeur r({ Repondeur::saisie(reponse) }, true);
        QTest::mouseClick(f.btn_nom[cellule], Qt::RightButton);
        // Two windows when the results open (the prompt, then "bilan"), otherwise the prompt
        // alone.
        QCOMPARE(r.vus.size(), bilan_montre ? 2 : 1);
        QCOMPARE(r.vus.value(1), bilan_montre ? QStringLiteral("bilan") : QString());
    }
    QCOMPARE(inst.fiche(0, cellule), fiche_apres);
    // In every row the right click leaves no pupil chosen.
    QCOMPARE(f.eleve_choisi, -1);
}

void TstChoixElv::exercice_mot_passe_eleve_data()
{
    QTest::addColumn<int>("cellule");
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<QString>("invite"); // caption of the first prompt
    QTest::addColumn<bool>("panneaux_caches"); // the road went on to the exercises
    QTest::addColumn<QByteArray>("fiche_apres");

    // Caption 159 prompts a pupil who has a password; caption 161 prompts one who has none yet.
    QTest::addRow("own password") << 1 << "XY"
                                  << "#159" << true << fiche("Bruno", "xy");
    QTest::addRow("wrong password") << 1 << "xz"
                                    << "#159" << false << fiche("Bruno", "xy");
    QTest::addRow("first password chosen and stored")
        << 2 << "k9"
        << "#161" << true << fiche(QStringLiteral("Chloé"), "k9");
    QTest::addRow("first password, empty answer") << 2 << ""
                                                  << "#161" << false << fiche(QStringLiteral("Chloé"));
}

void TstChoixElv::exercice_mot_passe_eleve()
{
    QFETCH(int, cellule);
    QFETCH(QString, reponse);
    QFETCH(QString, invite);
    QFETCH(bool, panneaux_caches);
    QFETCH(QByteArray, fiche_apres);
    Installation inst;
    inst.groupe(0, classe_type());
    QVERIFY(ecrire_parametres(inst.groupes(), 0,
        { QStringLiteral("CE1"), true, QStringLiteral("prof"), true }, QStringLiteral("Classe")));
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    QTest::mouseClick(f.btn_nom[cellule], Qt::LeftButton);
    bool caches = false;
    {
        Repondeur r({ Repondeur::saisie(reponse) }, true);
        // Whatever window the road opens after the prompt, the panels are hidden behind it.
        QTimer espion;
        QObject::connect(&espion, &QTimer::timeout, [&]() {
            if (!f.support_noms->isVisible() && !f.support_titre->isVisible())
                caches = true;
        });
        espion.start(2);
        QTest::mouseClick(f.btn_nom[cellule], Qt::LeftButton);
        QCOMPARE(r.vus.value(0), etat.texte_caption(invite.mid(1).toInt()));
        // More than one window means the road went past the prompt.
        QCOMPARE(r.vus.size() > 1, panneaux_caches);
    }
    QCOMPARE(caches, panneaux_caches);
    QCOMPARE(inst.fiche(0, cellule), fiche_apres);
    // Whatever happened, the panels come back and no pupil stays chosen.
    QVERIFY(f.support_noms->isVisible() && f.support_titre->isVisible());
    QCOMPARE(f.eleve_choisi, -1);
    QCOMPARE(f.aspect(cellule), Aspect::Eleve);
}

void TstChoixElv::fleches_groupe_0_et_suivant()
{
    Installation inst;
    inst.groupe(0, classe_type());
    Eleves autre;
    autre[5] = { QStringLiteral("Yves"), QString() };
    inst.groupe(1, autre);
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    QCOMPARE(f.Liste_classes->count(), 2);
    // The list item reads "Classe 2", while etat.nom_classe reads "Classe 02" for the same group.
    QCOMPARE(f.Liste_classes->itemText(1), QStringLiteral("Classe 2"));
    QVERIFY(!f.btn_classePrecedente->isEnabled());
    // At the first group, Ligne1 and Ligne2 show and the previous arrow is off. Ligne3 and Ligne4
    // show only when the next arrow is off (see fleche_groupe_99).
    QVERIFY(f.Ligne1->isVisible() && f.Ligne2->isVisible());
    QVERIFY(f.btn_ClasseSuivante->isEnabled());
    QVERIFY(!f.Ligne3->isVisible() && !f.Ligne4->isVisible());

    QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
    QCOMPARE(etat.num_classe, 1);
    QCOMPARE(f.Liste_classes->currentIndex(), 1);
    QCOMPARE(etat.nom_classe, QStringLiteral("Classe 02"));
    QCOMPARE(f.btn_nom[5]->text(), QStringLiteral("Yves"));
    QCOMPARE(f.btn_nom[0]->text(), QString());
    QVERIFY(f.btn_classePrecedente->isEnabled());
    QVERIFY(!f.Ligne1->isVisible());

    // A name being typed is committed to its own group before the previous one loads.
    QTest::mouseClick(f.btn_nom[10], Qt::LeftButton);
    taper(f.saisie_nom, QStringLiteral("Zoé"));
    QTest::mouseClick(f.btn_classePrecedente, Qt::LeftButton);
    // The typed name is stored in record 10 of group 1's file.
    QCOMPARE(inst.fiche(1, 10), fiche(QStringLiteral("Zoé")));
    QVERIFY(!f.saisie_nom->isVisible());
    QCOMPARE(etat.num_classe, 0);
    QCOMPARE(f.btn_nom[0]->text(), QStringLiteral("Anne"));
    QCOMPARE(f.btn_nom[10]->text(), QString());
    // Back at the first group, the previous arrow takes colour index 1 as its ink.
    QCOMPARE(encre(f.btn_classePrecedente), echelle::couleur(1));
}

void TstChoixElv::fleche_nouveau_groupe()
{
    Installation inst;
    inst.groupe(0, classe_type());
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QVERIFY(f.btn_ClasseSuivante->isEnabled()); // the last group offers a new one

    {
        // No to caption 156 creates nothing: still one group, still group 0's pupils on screen.
        Repondeur r({ Repondeur::bouton(QMessageBox::No) });
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        QCOMPARE(r.vus, textes(etat, { "#156" }));
    }
    QCOMPARE(etat.num_classe, 0);
    QCOMPARE(repertoire_groupes(inst.groupes()).size(), 1);
    QCOMPARE(f.btn_nom[0]->text(), QStringLiteral("Anne"));

    {
        // Yes to caption 156, then No to caption 164: group 1 is created empty and the settings
        // window never opens.
        Repondeur r({ Repondeur::bouton(QMessageBox::Yes), Repondeur::bouton(QMessageBox::No) });
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        QCOMPARE(r.vus, textes(etat, { "#156", "#164" }));
    }
    QCOMPARE(etat.num_classe, 1);
    QCOMPARE(f.Liste_classes->count(), 2);
    QCOMPARE(f.Liste_classes->currentIndex(), 1);
    // A new group is written at once, as 44 blank records.
    QCOMPARE(inst.fichier_groupe(1), QByteArray(792, ' '));
    for (int i = 0; i < nombre_eleves; ++i)
        QCOMPARE(f.aspect(i), Aspect::Vide);
    QVERIFY(f.support_noms->isVisible());

    // Settings accepted, and a GROUPE03.DAT come meanwhile: the new group fills the gap and
    // is the one shown.
    inst.groupe(3, classe_type());
    {
        // The third answer closes the settings window, whose class name "parametres" is noted.
        Repondeur r({ Repondeur::bouton(QMessageBox::Yes), Repondeur::bouton(QMessageBox::Yes),
            Repondeur::fermer() });
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        // The settings window opens for the new group; left with Escape.
        QCOMPARE(r.vus, textes(etat, { "#156", "#164" }) << "parametres");
    }
    QCOMPARE(etat.num_classe, 2);
    QCOMPARE(f.Liste_classes->count(), 4);
    // The new group is at position 2, before GROUPE03.
    QCOMPARE(f.Liste_classes->currentIndex(), 2);
    QCOMPARE(inst.fichier_groupe(2), QByteArray(792, ' '));
    for (int i = 0; i < nombre_eleves; ++i)
        QCOMPARE(f.aspect(i), Aspect::Vide);
    QVERIFY(f.support_noms->isVisible());
}

void TstChoixElv::fleche_groupe_99()
{
    Installation inst;
    // Groups 0 to 99, so every group number is taken.
    for (int n = 0; n < 100; ++n)
        inst.groupe(n, Eleves {});
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QCOMPARE(f.Liste_classes->count(), 100);

    f.Liste_classes->setCurrentIndex(98);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand to make the window load group 98.
    emit f.Liste_classes->activated(98);
    QVERIFY(f.btn_ClasseSuivante->isEnabled());
    QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
    QCOMPARE(etat.num_classe, 99);
    // Group 99 is listed as "Classe 100".
    QCOMPARE(etat.nom_classe, QStringLiteral("Classe 100"));
    // At the last possible group, the next arrow is off and Ligne3 and Ligne4 show.
    QVERIFY(!f.btn_ClasseSuivante->isEnabled());
    QVERIFY(f.Ligne3->isVisible() && f.Ligne4->isVisible());
    QVERIFY(f.btn_classePrecedente->isEnabled());
    {
        Repondeur r;
        // A click on the disabled arrow asks nothing and creates no file.
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        QVERIFY(r.vus.isEmpty());
    }
    QCOMPARE(etat.num_classe, 99);
    QCOMPARE(repertoire_groupes(inst.groupes()).size(), 100);
}

void TstChoixElv::noms_tapes_puis_relus()
{
    Installation inst;
    inst.groupe(0, classe_type());
    {
        // The scope closes this window before a second one reads the files back.
        Choix_elv f(etat);
        QVERIFY(f.demarrer(inst.programme()));
        QTest::mouseClick(f.btn_nom[10], Qt::LeftButton);
        taper(f.saisie_nom, QStringLiteral("Zoé"));
        QTest::keyClick(f.saisie_nom, Qt::Key_Return);
        QVERIFY(!f.saisie_nom->isVisible());
        QCOMPARE(f.eleve_choisi, 10); // still designated for Delete, F5, F6
        QCOMPARE(f.btn_nom[10]->text(), QStringLiteral("Zoé"));
        QCOMPARE(f.aspect(10), Aspect::Eleve);

        QTest::mouseClick(f.btn_nom[11], Qt::LeftButton);
        QTest::keyClicks(f.saisie_nom, "Max");
        // Right commits "Max" in cell 11 and moves the box to cell 12.
        QTest::keyClick(f.saisie_nom, Qt::Key_Right);
        QCOMPARE(f.eleve_choisi, 12);
        QTest::keyClicks(f.saisie_nom, "Ugo");
        // Down commits "Ugo" and moves from 12 to 16.
        QTest::keyClick(f.saisie_nom, Qt::Key_Down);
        QCOMPARE(f.eleve_choisi, 16);
        // The leading blanks are typed too; they are kept in the file (see the check after the
        // scope).
        QTest::keyClicks(f.saisie_nom, "  Lou");
        QTest::keyClick(f.saisie_nom, Qt::Key_Up);
        // Back over a named cell: the box holds the name, the cursor after it.
        QCOMPARE(f.eleve_choisi, 12);
        QCOMPARE(f.saisie_nom->text(), QStringLiteral("Ugo"));
        QCOMPARE(f.saisie_nom->cursorPosition(), 3);
        QTest::keyClicks(f.saisie_nom, "o");
        // Key_Enter commits just as Return does; "Ugo" plus the typed "o" becomes "Ugoo".
        QTest::keyClick(f.saisie_nom, Qt::Key_Enter);
    }
    // The record keeps the two leading blanks, while the reloaded cell shows "Lou" (see attendus).
    QCOMPARE(inst.fiche(0, 16), fiche("  Lou"));
    Choix_elv g(etat);
    QVERIFY(g.demarrer(inst.programme()));
    const QStringList attendus { "Zoé", "Max", "Ugoo", "Lou" };
    const int cellules[] = { 10, 11, 12, 16 };
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(g.btn_nom[cellules[k]]->text(), attendus[k]);
        QCOMPARE(g.aspect(cellules[k]), Aspect::Eleve);
    }
    QCOMPARE(g.btn_nom[0]->text(), QStringLiteral("Anne"));
    QCOMPARE(g.aspect(13), Aspect::Vide);
}

void TstChoixElv::passage_sur_un_eleve()
{
    Installation inst;
    inst.groupe(0, classe_type());
    const QByteArray avant = inst.fichier_groupe(0);
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    // Passing over Zacharie (cell 23) with the arrows keeps his password.
    QTest::mouseClick(f.btn_nom[19], Qt::LeftButton);
    // From cell 19, Down reaches Zacharie's cell 23, and the box holds his name.
    QTest::keyClick(f.saisie_nom, Qt::Key_Down);
    QCOMPARE(f.saisie_nom->text(), QStringLiteral("Zacharie"));
    QTest::keyClick(f.saisie_nom, Qt::Key_Down);
    // Leaving his unchanged name writes nothing, so his password "zz" stays in the file.
    QCOMPARE(inst.fichier_groupe(0), avant);

    // Emptied and committed: the pupil stays, on screen and in the file.
    QTest::keyClick(f.saisie_nom, Qt::Key_Up);
    f.saisie_nom->selectAll();
    QTest::keyClick(f.saisie_nom, Qt::Key_Backspace);
    QTest::keyClick(f.saisie_nom, Qt::Key_Return);
    // An emptied name on commit writes nothing: he is not deleted.
    QCOMPARE(inst.fichier_groupe(0), avant);
    QCOMPARE(f.btn_nom[23]->text(), QStringLiteral("Zacharie"));
    QCOMPARE(f.aspect(23), Aspect::Eleve);

    // Renamed: a new pupil in the cell, without password.
    QTest::mouseClick(f.btn_nom[19], Qt::LeftButton);
    QTest::keyClick(f.saisie_nom, Qt::Key_Down);
    QTest::keyClicks(f.saisie_nom, "s");
    QTest::keyClick(f.saisie_nom, Qt::Key_Return);
    // A changed name makes a new pupil: the record holds "Zacharies" without the old password.
    QCOMPARE(inst.fiche(0, 23), fiche("Zacharies"));
}

void TstChoixElv::mot_passe_montre_sous_la_saisie()
{
    Installation inst;
    inst.groupe(0, classe_type());
    // Mode 1 with teacher password "abc".
    QVERIFY(ecrire_parametres(inst.groupes(), 0,
        { QStringLiteral("CE1"), true, QStringLiteral("abc"), false }, QStringLiteral("Classe")));
    const QByteArray avant = inst.fichier_groupe(0);
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    // F5 over an empty cell being typed into shows its (empty) password in red...
    QTest::mouseClick(f.btn_nom[10], Qt::LeftButton);
    {
        Repondeur r({ Repondeur::saisie(QStringLiteral("abc")) });
        QTest::keyClick(f.saisie_nom, Qt::Key_F5);
        QVERIFY(r.toutes_donnees());
    }
    // Cell 10 takes background colour index 4 even though its password is empty.
    QCOMPARE(fond(f.btn_nom[10]), echelle::couleur(4));
    // ...and leaving the cell empty turns it grey again, not red.
    QTest::mouseClick(f.btn_nom[11], Qt::LeftButton);
    QCOMPARE(f.eleve_choisi, 11);
    QCOMPARE(f.aspect(10), Aspect::Vide);
    // Once left, the empty cell goes back to the Vide colours, and the file stays unchanged.
    QCOMPARE(fond(f.btn_nom[10]), echelle::couleur(8));
    QCOMPARE(encre(f.btn_nom[10]), echelle::couleur(15));
    QCOMPARE(inst.fichier_groupe(0), avant);
}

void TstChoixElv::ecriture_impossible()
{
    Installation inst;
    inst.groupe(0, classe_type());
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    // The group file goes away behind the program's back.
    QVERIFY(QFile::remove(inst.groupes() + nom_fichier_groupe(0)));

    // A typed name that cannot be stored is not shown as a pupil.
    QTest::mouseClick(f.btn_nom[10], Qt::LeftButton);
    taper(f.saisie_nom, QStringLiteral("Zoé"));
    {
        Repondeur r({ Repondeur::bouton(QMessageBox::Ok) });
        QTest::keyClick(f.saisie_nom, Qt::Key_Return);
        // The store fails and caption 589 is shown; the cell stays empty and the box closes.
        QCOMPARE(r.vus, textes(etat, { "#589" }));
    }
    QCOMPARE(f.btn_nom[10]->text(), QString());
    QCOMPARE(f.aspect(10), Aspect::Vide);
    QVERIFY(!f.saisie_nom->isVisible());
    QCOMPARE(f.eleve_choisi, -1);

    // A deletion that cannot be stored leaves the pupil in his cell.
    QTest::mouseClick(f.btn_nom[0], Qt::LeftButton);
    {
        // Yes to the deletion question (153), then OK to the failure message (589).
        Repondeur r({ Repondeur::bouton(QMessageBox::Yes), Repondeur::bouton(QMessageBox::Ok) });
        QTest::keyClick(&f, Qt::Key_Delete);
        QCOMPARE(r.vus, textes(etat, { "#153", "#589" }));
    }
    QCOMPARE(f.btn_nom[0]->text(), QStringLiteral("Anne"));
    QCOMPARE(f.aspect(0), Aspect::Eleve);
    // Neither failed write recreated the group file.
    QVERIFY(repertoire_groupes(inst.groupes()).isEmpty());
}

void TstChoixElv::ecriture_dans_le_groupe_charge()
{
    Installation inst;
    inst.groupe(0, classe_type());
    inst.groupe(2, Eleves {});
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
    // The arrow moves to the second group in the folder listing, which is GROUPE02.
    QCOMPARE(etat.num_classe, 2); // GROUPE02.DAT, second in the folder
    // Another program sharing the folder fills the gap: GROUPE01.DAT is now second.
    inst.groupe(1, Eleves {});

    QTest::mouseClick(f.btn_nom[10], Qt::LeftButton);
    taper(f.saisie_nom, QStringLiteral("Zoé"));
    QTest::keyClick(f.saisie_nom, Qt::Key_Return);
    // The write goes to the loaded group by its number, not by its place in the list: GROUPE02
    // gets Zoé and GROUPE01 stays blank.
    QCOMPARE(inst.fiche(2, 10), fiche(QStringLiteral("Zoé")));
    QCOMPARE(inst.fichier_groupe(1), QByteArray(792, ' '));
    QCOMPARE(inst.fichier_groupe(0), octets_groupe(classe_type()));
}

void TstChoixElv::classes_avec_trou_data()
{
    QTest::addColumn<int>("clics"); // on the next-group arrow; the third one makes a new group
    QTest::addColumn<int>("position"); // in the group list
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("liste"); // the group list afterwards
    QTest::addColumn<QString>("resultats"); // results file of the pupil in cell 0
    QTest::addColumn<QStringList>("vus_resultats"); // right button on him
    QTest::addColumn<QStringList>("vus_exercice"); // second left click on him

    const QStringList avant { "Classe 1", "Classe 2", "CM2 Dupont" };
    const QStringList apres { "Classe 1", "Classe 2", "Classe 3", "CM2 Dupont" };
    // Group 0 has no password mode, so the exercise window opens without a prompt and the results
    // without one too.
    QTest::addRow("GROUPE00, first") << 0 << 0 << 0 << "Classe 01" << 0 << avant << "ZUM_0000.DAT"
                                     << QStringList { "bilan" } << QStringList { "exercice" };
    // Group 3's settings name it "CM2 Dupont" in mode 2, so both roads ask caption 159 first.
    QTest::addRow("GROUPE03, third") << 2 << 2 << 3 << "CM2 Dupont" << 2 << avant << "ZUM_0300.DAT"
                                     << QStringList { "#159", "bilan" } << QStringList { "#159", "exercice" };
    // The new group is GROUPE02: none of GROUPE03's files become its own.
    QTest::addRow("new group in the gap") << 3 << 2 << 2 << "Classe 03" << 0 << apres << "ZUM_0200.DAT"
                                          << QStringList { "#310" } << QStringList { "ouvrir" };
}

void TstChoixElv::classes_avec_trou()
{
    QFETCH(int, clics);
    QFETCH(int, numero);
    QFETCH(QStringList, vus_resultats);
    QFETCH(QStringList, vus_exercice);
    Installation inst;
    Eleves eleves;
    eleves[0] = { QStringLiteral("Tom"), QStringLiteral("abc") };
    // Tom, password "abc", fills cell 0 of groups 0, 1 and 3.
    for (int n : { 0, 1, 3 })
        inst.groupe(n, eleves);
    QVERIFY(ecrire_parametres(inst.groupes(), 3,
        { QStringLiteral("CM2 Dupont"), true, QStringLiteral("prof"), true }, QStringLiteral("Classe")));
    for (const char* nom : { "A", "C" })
        inst.ecrire(inst.programme() + "ZUM/" + nom + ".ZUM",
            QByteArray("Exercice ") + nom + "\r\nchat|cat\r\n-----\r\n@P0\r\n@G1\r\n@T1\r\n");
    // Each list names one exercise, which then starts without the chooser.
    inst.ecrire(
        inst.bilan() + "ZUM_00.LST", "0  0\r\n" + cadrer_gauche("Exercice A", 45).toLatin1() + "A.ZUM\r\n");
    inst.ecrire(
        inst.bilan() + "ZUM_03.LST", "0  0\r\n" + cadrer_gauche("Exercice C", 45).toLatin1() + "C.ZUM\r\n");
    for (const char* nom : { "ZUM_0000.DAT", "ZUM_0300.DAT" })
        inst.ecrire(inst.bilan() + nom, "r\r\n");
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    // Each click gets its own answerer; the queued answers are used only by the click that offers
    // a new group.
    for (int k = 0; k < clics; ++k) {
        // From "CM2 Dupont", a new group takes its teacher password; its settings are declined.
        Repondeur r({ Repondeur::saisie(QStringLiteral("prof")), Repondeur::bouton(QMessageBox::No) });
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
    }
    QCOMPARE(etat.num_classe, numero);
    QTEST(etat.nom_classe, "nom");
    QTEST(etat.mode_mot_passe, "mode");
    QStringList liste;
    for (int i = 0; i < f.Liste_classes->count(); ++i)
        liste << f.Liste_classes->itemText(i);
    QTEST(liste, "liste");
    QTEST(f.Liste_classes->currentIndex(), "position");

    // The existing groups show Tom; the new group is empty.
    if (!f.btn_nom[0]->text().isEmpty()) {
        QCOMPARE(f.btn_nom[0]->text(), QStringLiteral("Tom"));
    } else {
        // The new group is empty: a pupil typed there goes into its own file.
        QTest::mouseClick(f.btn_nom[0], Qt::LeftButton);
        taper(f.saisie_nom, QStringLiteral("Tom"));
        QTest::keyClick(f.saisie_nom, Qt::Key_Return);
        QCOMPARE(inst.fiche(numero, 0), fiche(QStringLiteral("Tom")));
        // Typing into the new group leaves GROUPE03.DAT as it was.
        QCOMPARE(inst.fichier_groupe(3), octets_groupe(eleves));
    }
    // The first left click selects Tom and sets the results file name checked next.
    QTest::mouseClick(f.btn_nom[0], Qt::LeftButton);
    QTEST(etat.fichier_resultats, "resultats");
    {
        // "abc" is Tom's own password and is only asked for in mode 2. The windows that follow are
        // noted under their bare class names.
        Repondeur r({ Repondeur::saisie(QStringLiteral("abc")) }, true);
        QTest::mouseClick(f.btn_nom[0], Qt::RightButton);
        QCOMPARE(r.vus, textes(etat, vus_resultats));
    }
    // The right click leaves no one chosen, so Tom is selected again before the second left click.
    QTest::mouseClick(f.btn_nom[0], Qt::LeftButton);
    {
        Repondeur r({ Repondeur::saisie(QStringLiteral("abc")) }, true);
        QTest::mouseClick(f.btn_nom[0], Qt::LeftButton);
        QCOMPARE(r.vus, textes(etat, vus_exercice));
    }
}

void TstChoixElv::groupe_illisible_data()
{
    QTest::addColumn<bool>("fifo"); // a FIFO in place of the file, else the file removed
    QTest::addRow("file removed after the listing") << false;
    QTest::addRow("a FIFO under the name") << true;
}

void TstChoixElv::groupe_illisible()
{
    QFETCH(bool, fifo);
    Installation inst;
    inst.groupe(0, classe_type());
    inst.groupe(1, Eleves {});
    const QString illisible = inst.groupes() + nom_fichier_groupe(1);
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QVERIFY(QFile::remove(illisible));
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(illisible).constData(), 0600), 0);

    {
        Repondeur r({ Repondeur::bouton(QMessageBox::Ok) });
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        QCOMPARE(r.vus.size(), 1);
        // The message begins with caption 593's text and may carry more after it.
        QVERIFY(r.vus.value(0).startsWith(etat.texte_caption(593)));
    }
    // The new group's number, with none of the previous group's pupils.
    QCOMPARE(etat.num_classe, 1);
    for (int i = 0; i < nombre_eleves; ++i) {
        QCOMPARE(f.btn_nom[i]->text(), QString());
        QCOMPARE(f.aspect(i), Aspect::Vide);
    }
    // A name typed there is refused, and nothing is written in the group's place.
    QTest::mouseClick(f.btn_nom[0], Qt::LeftButton);
    taper(f.saisie_nom, QStringLiteral("Zoé"));
    {
        Repondeur r({ Repondeur::bouton(QMessageBox::Ok) });
        QTest::keyClick(f.saisie_nom, Qt::Key_Return);
        QCOMPARE(r.vus, textes(etat, { "#589" }));
    }
    QCOMPARE(f.btn_nom[0]->text(), QString());
    // The removed file is not recreated, and the FIFO is left in place and not replaced by a file.
    QCOMPARE(QFileInfo(illisible).exists(), fifo);
    if (fifo)
        QVERIFY(!QFileInfo(illisible).isFile());
    QCOMPARE(inst.fichier_groupe(0), octets_groupe(classe_type()));

    // Back to the first group: its pupils are there again.
    QTest::mouseClick(f.btn_classePrecedente, Qt::LeftButton);
    // Group 0 is read again, with its pupils.
    QCOMPARE(f.btn_nom[0]->text(), QStringLiteral("Anne"));
}

void TstChoixElv::textes_bruts()
{
    Installation inst;
    Eleves eleves;
    // Names and a group title that look like markup must be shown as written.
    eleves[0] = { QStringLiteral("<u>Tom"), QString() };
    eleves[1] = { QStringLiteral("<b>Zoé</b>"), QString() };
    inst.groupe(0, eleves);
    QVERIFY(ecrire_parametres(inst.groupes(), 0, { QStringLiteral("<i>CE1</i>"), false, QString(), false },
        QStringLiteral("Classe")));
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    QCOMPARE(f.btn_nom[0]->text(), QStringLiteral("<u>Tom"));
    QCOMPARE(f.Liste_classes->currentText(), QStringLiteral("<i>CE1</i>"));
    // Built only to inspect their labels; they are never shown.
    boite_saisie invite(etat, &f);
    invite.preparer(QStringLiteral("<b>Ton mot de passe</b>"), 3, true);
    splash depart(etat, &f);
    const QList<std::pair<const char*, QLabel*>> etiquettes { { "name cell", f.btn_nom[0] },
        { "selected name cell", f.btn_nom[1] }, { "tip line", f.Etiqu_conseil },
        { "title", f.support_titre->Etiqu_titre[0] }, { "title shadow", f.support_titre->Etiqu_titre[1] },
        { "input box prompt", invite.Etiqu_comment }, { "start window address", depart.etiq } };
    // Selecting cell 1 gives it the selected aspect before the formats are checked.
    QTest::mouseClick(f.btn_nom[1], Qt::LeftButton);
    for (const auto& [quoi, etiquette] : etiquettes)
        QVERIFY2(etiquette->textFormat() == Qt::PlainText, quoi);

    // The About box shows the settings file's contact lines as written.
    etat.reglages.contact = QStringList { QStringLiteral("<b>École</b> & Cie") };
    Qt::TextFormat format = Qt::RichText;
    QString texte;
    // The handler given to quand_fenetre notes the box's format and text, then accepts it.
    quand_fenetre<QMessageBox>([&](QMessageBox* b) {
        format = b->textFormat();
        texte = b->text();
        b->accept();
    });
    f.a_propos();
    QCOMPARE(format, Qt::PlainText);
    // The contact line comes out unchanged at the end of the box's text.
    QVERIFY(texte.endsWith(QStringLiteral("<b>École</b> & Cie")));
}

void TstChoixElv::nom_trop_long_data()
{
    QTest::addColumn<QSize>("ecran");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("reduit"); // drawn in a smaller font than the others

    for (const QSize ecran : { QSize(800, 600), QSize(1920, 1080) }) {
        const int l = ecran.width();
        QTest::addRow("%d: Mohammed-Amine", l) << ecran << "Mohammed-Amine" << true;
        // 14 characters can be typed; the 15-character name can only come from a file, since the
        // box keeps 14.
        QTest::addRow("%d: 14 W", l) << ecran << "WWWWWWWWWWWWWW" << true;
        QTest::addRow("%d: 15 W, from a file", l) << ecran << "WWWWWWWWWWWWWWW" << true;
        QTest::addRow("%d: short name", l) << ecran << "Léa" << false;
    }
}

void TstChoixElv::nom_trop_long()
{
    QFETCH(QSize, ecran);
    QFETCH(QString, nom);
    QFETCH(bool, reduit);
    echelle::initialiser(ecran);
    // Restores the 800x600 scale even when a failed check returns early, because the destructor
    // still runs.
    struct Retour {
        ~Retour() { echelle::initialiser(QSize(800, 600)); }
    } retour;
    Installation inst;
    Eleves eleves;
    eleves[5] = { nom, QString() };
    eleves[6] = { QStringLiteral("Tom"), QString() };
    inst.groupe(0, eleves);
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    // A cell counts as whole when its text, measured in its own font, fits inside its contents
    // rect.
    const auto entier = [&](int i) {
        const EtiquetteBouton* c = f.btn_nom[i];
        return QFontMetricsF(c->font()).horizontalAdvance(c->text()) <= c->contentsRect().width();
    };
    QVERIFY(entier(5));
    // A name that would not fit gets a smaller pixel size than police_noms; a short one keeps it.
    QCOMPARE(f.btn_nom[5]->font().pixelSize() < f.police_noms.pixelSize(), reduit);
    // The cell beside it and an empty cell keep the names' font.
    QCOMPARE(f.btn_nom[6]->font(), f.police_noms);
    QCOMPARE(f.btn_nom[7]->font(), f.police_noms);
    // Selected, then shown again as a pupil: still whole.
    QTest::mouseClick(f.btn_nom[5], Qt::LeftButton);
    QCOMPARE(f.aspect(5), Aspect::Choisi);
    QVERIFY(entier(5));
    QTest::mouseClick(f.btn_nom[6], Qt::LeftButton);
    QVERIFY(entier(5));
    QCOMPARE(f.btn_nom[6]->font(), f.police_noms);

    // Typed into an empty cell: the box shows it whole as well, then the cell.
    QTest::mouseClick(f.btn_nom[9], Qt::LeftButton);
    taper(f.saisie_nom, nom);
    // The box keeps only the first 14 characters: the 15 W row ends with 14.
    QCOMPARE(f.saisie_nom->text(), nom.left(14));
    QVERIFY(QFontMetricsF(f.saisie_nom->font()).horizontalAdvance(f.saisie_nom->text())
        <= f.saisie_nom->contentsRect().width());
    QTest::keyClick(f.saisie_nom, Qt::Key_Return);
    QVERIFY(entier(9));
    // The box comes back with the names' font for the next one.
    QTest::mouseClick(f.btn_nom[10], Qt::LeftButton);
    // The reduced font is not carried over to the next cell typed into.
    QCOMPARE(f.saisie_nom->font(), f.police_noms);
}

void TstChoixElv::conseil_apres_clic()
{
    Installation inst;
    inst.groupe(0, classe_type());
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    QTest::mouseMove(f.btn_nom[2]);
    // Captions 142, 143 and 144 are the tips for an empty cell, a pupil and a selected pupil (see
    // conseils_data).
    QCOMPARE(f.Etiqu_conseil->text(), etat.texte_caption(143));
    // The first click selects: the tip says so without the mouse moving.
    QTest::mouseClick(f.btn_nom[2], Qt::LeftButton);
    QCOMPARE(f.Etiqu_conseil->text(), etat.texte_caption(144));
    // Another pupil chosen: the first one turning back to a pupil does not take the tip.
    QTest::mouseMove(f.btn_nom[3]);
    QTest::mouseClick(f.btn_nom[3], Qt::LeftButton);
    QCOMPARE(f.Etiqu_conseil->text(), etat.texte_caption(144));
    // Typing into an empty cell then Enter: the cell under the mouse is a pupil now.
    QTest::mouseMove(f.btn_nom[10]);
    QTest::mouseClick(f.btn_nom[10], Qt::LeftButton);
    // Clicking an empty cell gives the empty-cell tip; after Enter, the same cell is a pupil and
    // the pupil tip shows.
    QCOMPARE(f.Etiqu_conseil->text(), etat.texte_caption(142));
    taper(f.saisie_nom, QStringLiteral("Zoé"));
    QTest::keyClick(f.saisie_nom, Qt::Key_Return);
    QCOMPARE(f.Etiqu_conseil->text(), etat.texte_caption(143));
}

void TstChoixElv::conseils_data()
{
    QTest::addColumn<QString>("cible");
    QTest::addColumn<int>("caption"); // 0: the line is emptied; -1: the line keeps what it showed

    QTest::addRow("next arrow") << "suivante" << 146;
    QTest::addRow("previous arrow") << "precedente" << 147;
    // At group 0 the previous arrow is disabled, and its tip line is emptied.
    QTest::addRow("previous arrow crossed out") << "precedente barree" << 0;
    QTest::addRow("settings label") << "classe" << 150;
    QTest::addRow("quit") << "quitter" << 148;
    QTest::addRow("logo") << "logo" << 149;
    QTest::addRow("empty cell") << "vide" << 142;
    QTest::addRow("pupil") << "eleve" << 143;
    QTest::addRow("selected pupil") << "choisi" << 144;
    QTest::addRow("password shown") << "mot de passe" << -1;
    QTest::addRow("names panel") << "panneau" << 0;
    QTest::addRow("window") << "fenetre" << 0;
    QTest::addRow("title strip") << "titre" << 0;
}

void TstChoixElv::conseils()
{
    QFETCH(QString, cible);
    QFETCH(int, caption);
    Installation inst;
    inst.groupe(0, classe_type());
    inst.groupe(1, classe_type());
    QVERIFY(ecrire_parametres(inst.groupes(), 0,
        { QStringLiteral("CE1"), true, QStringLiteral("abc"), false }, QStringLiteral("Classe")));
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    // ici stays null unless a row needs a particular point; a null point means the centre of w.
    QWidget* w = nullptr;
    QPoint ici;
    if (cible == QLatin1String("suivante")) {
        w = f.btn_ClasseSuivante;
    } else if (cible == QLatin1String("precedente")) {
        // Going to group 1 is what enables the previous arrow.
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        QCOMPARE(etat.num_classe, 1);
        w = f.btn_classePrecedente;
    } else if (cible == QLatin1String("precedente barree")) {
        w = f.btn_classePrecedente;
    } else if (cible == QLatin1String("classe")) {
        w = f.Etiqu_classe;
    } else if (cible == QLatin1String("quitter")) {
        w = f.btn_quitter;
    } else if (cible == QLatin1String("logo")) {
        w = f.dessin_logo;
    } else if (cible == QLatin1String("vide")) {
        w = f.btn_nom[10];
    } else if (cible == QLatin1String("eleve")) {
        w = f.btn_nom[2];
    } else if (cible == QLatin1String("choisi")) {
        QTest::mouseClick(f.btn_nom[2], Qt::LeftButton);
        w = f.btn_nom[2];
    } else if (cible == QLatin1String("mot de passe")) {
        QTest::mouseClick(f.btn_nom[1], Qt::LeftButton);
        // Declared inside this branch, so the answerer handles the F5 prompt and is gone before
        // the mouse moves.
        Repondeur r({ Repondeur::saisie(QStringLiteral("abc")) });
        QTest::keyClick(&f, Qt::Key_F5);
        QCOMPARE(f.aspect(1), Aspect::MotPasse);
        w = f.btn_nom[1];
    } else if (cible == QLatin1String("panneau")) {
        // Between the second and the third column.
        w = f.support_noms;
        // Converted with echelle::point; the childAt check below proves the point falls on
        // support_noms itself and not on a cell.
        ici = echelle::point(4690, 960);
    } else if (cible == QLatin1String("fenetre")) {
        w = &f;
        ici = QPoint(2, 2);
    } else if (cible == QLatin1String("titre")) {
        w = f.support_titre->Etiqu_titre[0];
    }
    QVERIFY(w && w->isVisible());
    QVERIFY(!w->geometry().isEmpty());
    if (ici.isNull())
        ici = w->rect().center();
    // The mouse must land on w itself. For the window, the point (2, 2) must hit no child at all.
    QCOMPARE(w->window()->childAt(w->mapTo(w->window(), ici)), w == &f ? nullptr : w);

    // From a pupil's cell to the target, as the mouse would go.
    QTest::mouseMove(f.btn_nom[4]);
    QCOMPARE(f.Etiqu_conseil->text(), etat.texte_caption(143));
    // The "-" marks the line, so that a tip that is kept can be told apart from one that is
    // emptied.
    const QString avant = QStringLiteral("-");
    f.Etiqu_conseil->setText(avant);
    QTest::mouseMove(w, ici);
    const QString attendu = caption > 0 ? etat.texte_caption(caption) : caption == 0 ? QString() : avant;
    QCOMPARE(f.Etiqu_conseil->text(), attendu);
}

void TstChoixElv::saisie_filtree()
{
    Installation inst;
    inst.groupe(0, Eleves {});
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    QTest::mouseClick(f.btn_nom[0], Qt::LeftButton);
    taper(f.saisie_nom, QStringLiteral("AΩé€\u4e2dŒ"));
    // Ω and the CJK character are dropped; é, € and Œ are kept.
    QCOMPARE(f.saisie_nom->text(), QStringLiteral("Aé€Œ"));
    QApplication::clipboard()->setText(QStringLiteral("bcdefghijklmnopqrstuvwxyz"));
    f.saisie_nom->paste();
    // The paste is cut so the whole stays at 14 characters: 4 already typed plus "bcdefghijk".
    QCOMPARE(f.saisie_nom->text(), QStringLiteral("Aé€Œbcdefghijk"));
    f.saisie_nom->clear();
    QApplication::clipboard()->setText(QStringLiteral("Jo\u2603\r\nseph"));
    f.saisie_nom->paste();
    // The snowman and the CR LF are dropped from the pasted text.
    QCOMPARE(f.saisie_nom->text(), QStringLiteral("Joseph"));
    QTest::keyClick(f.saisie_nom, Qt::Key_Return);
    QCOMPARE(inst.fiche(0, 0), fiche("Joseph"));
}

void TstChoixElv::texte_colle_data()
{
    QTest::addColumn<bool>("boite"); // the input box, else the name box
    QTest::addColumn<QString>("colle"); // pasted between "Ab" and "cd"
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("curseur");

    for (const bool boite : { true, false }) {
        const char* ou = boite ? "input box" : "name box";
        // Tab and line breaks vanish from pasted text, and the cursor ends after what was kept:
        // "Ab" plus "xy" puts it at 4.
        QTest::addRow("%s: tab", ou) << boite << QStringLiteral("x\ty") << "Abxycd" << 4;
        QTest::addRow("%s: line breaks", ou) << boite << QStringLiteral("x\r\ny\n") << "Abxycd" << 4;
        QTest::addRow("%s: euro and accents kept", ou) << boite << QStringLiteral("€éŒ") << "Ab€éŒcd" << 5;
        QTest::addRow("%s: omega dropped", ou) << boite << QStringLiteral("Ω") << "Abcd" << 2;
        // The emoji is dropped whole, both UTF-16 halves, so only "z" is inserted and the cursor
        // moves to 3.
        QTest::addRow("%s: emoji dropped", ou) << boite << QStringLiteral("z\U0001F600") << "Abzcd" << 3;
        QTest::addRow("%s: undefined code dropped", ou) << boite << QStringLiteral("\u0081z") << "Abzcd" << 3;
    }
}

void TstChoixElv::texte_colle()
{
    QFETCH(bool, boite);
    QFETCH(QString, colle);
    QFETCH(QString, texte);
    QFETCH(int, curseur);
    Installation inst;
    inst.groupe(0, Eleves {});
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    boite_saisie b(etat, &f);
    // Prepared but never shown; its saisie_texte is used directly.
    b.preparer(QStringLiteral("?"), 20, false);
    QLineEdit* saisie = boite ? b.saisie_texte : f.saisie_nom;
    // The name box only exists on screen once an empty cell is clicked.
    if (!boite)
        QTest::mouseClick(f.btn_nom[0], Qt::LeftButton);

    saisie->setText(QStringLiteral("Abcd"));
    saisie->setCursorPosition(2);
    QApplication::clipboard()->setText(colle);
    saisie->paste();
    QCOMPARE(saisie->text(), texte);
    QCOMPARE(saisie->cursorPosition(), curseur);
}

void TstChoixElv::premier_demarrage_data()
{
    QTest::addColumn<bool>("reglages");
    QTest::addRow("settings declined") << false;
    QTest::addRow("settings accepted") << true;
}

void TstChoixElv::premier_demarrage()
{
    QFETCH(bool, reglages);
    Installation inst;
    // No groups folder and no _bilan: the situation of a first start.
    QDir(inst.groupes()).removeRecursively();
    QDir(inst.bilan()).removeRecursively();
    Choix_elv f(etat);
    {
        // The first answer goes to the caption 164 question. Fermer is used only when the settings
        // window opens, and stays unused otherwise.
        Repondeur r(
            { Repondeur::bouton(reglages ? QMessageBox::Yes : QMessageBox::No), Repondeur::fermer() });
        QVERIFY(f.demarrer(inst.programme()));
        QStringList vus = textes(etat, { "#164" });
        if (reglages)
            vus << "parametres";
        QCOMPARE(r.vus, vus);
    }
    QVERIFY(QDir(inst.bilan()).exists());
    // demarrer creates _bilan and a single GROUPE00.DAT; no .PAR file is written in either row,
    // since the settings window is closed.
    QCOMPARE(repertoire_groupes(inst.groupes()), QStringList { "GROUPE00.DAT" });
    QVERIFY(!QFile::exists(inst.groupes() + "GROUPE00.PAR"));
    const QStringList noms { "Léa", "Hugo", "Chloé", "Lucas", "Manon" };
    Eleves attendus;
    for (int i = 0; i < 5; ++i)
        attendus[size_t(i)].nom = noms[i];
    // The new group holds five names in cells 0 to 4 and blank records after them.
    QCOMPARE(inst.fichier_groupe(0), octets_groupe(attendus));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(f.btn_nom[i]->text(), noms[i]);
    QCOMPARE(f.aspect(5), Aspect::Vide);
    QCOMPARE(etat.num_classe, 0);
    QCOMPARE(f.Liste_classes->currentText(), QStringLiteral("Classe 1"));
    QCOMPARE(f.eleve_choisi, -1);
    QVERIFY(f.support_noms->isVisible());
}

void TstChoixElv::echap_pendant_saisie()
{
    Installation inst;
    inst.groupe(0, Eleves {});
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QTest::mouseClick(f.btn_nom[6], Qt::LeftButton);
    taper(f.saisie_nom, QStringLiteral("Noé"));
    QTest::keyClick(f.saisie_nom, Qt::Key_Escape);
    // Escape in the box closes the whole window, and "Noé" is never written.
    QVERIFY(!f.isVisible());
    QCOMPARE(inst.fichier_groupe(0), QByteArray(792, ' '));
}

void TstChoixElv::quitter_avec_bilan_du_jour()
{
    Installation inst;
    inst.groupe(0, Eleves {});
    // A bilan.rtf in _bilan makes Quit open a window whose class name is "bilanjr" before leaving.
    inst.ecrire(inst.bilan() + "bilan.rtf", "{\\rtf1}");
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    {
        Repondeur r({ Repondeur::fermer() });
        QTest::mouseClick(f.btn_quitter, Qt::LeftButton);
        QCOMPARE(r.vus, QStringList { "bilanjr" });
    }
    QVERIFY(!f.isVisible());
}

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TstChoixElv)
#include "tst_choix_elv.moc"
