// A write waiting for a lock held elsewhere: the window keeps painting and shows one line
// saying it is saving, takes no click meanwhile, and the line goes when the wait ends.
#include "platform/attente_ecriture.h"
#include "platform/verrou.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class Peinte : public QWidget {
public:
    int peintures = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++peintures; }
};

class tst_attente_ecriture : public QObject {
    Q_OBJECT
private slots:
    void fenetre_peinte_pendant_l_attente()
    {
        installer_attente_ecriture([] { return QStringLiteral("Enregistrement en cours"); });
        fichiers::regler_delais_verrou({ 1500, 5000, 4 });
        QTemporaryDir d;
        const QString fichier = d.filePath("ZUM_0000.DAT");
        fichiers::Verrou tenu(fichier);
        QVERIFY(tenu.prendre());

        Peinte fenetre;
        fenetre.resize(400, 300);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        QApplication::setActiveWindow(&fenetre);

        // Looked at from inside the wait: by then the window was asked to paint again.
        bool ligne_vue = false;
        int peintures_pendant = 0;
        QTimer::singleShot(800, [&] {
            const auto* ligne = fenetre.findChild<QLabel*>("attente_ecriture");
            ligne_vue = ligne && ligne->isVisible() && ligne->text() == "Enregistrement en cours";
            const int avant = fenetre.peintures;
            fenetre.update();
            QCoreApplication::processEvents();
            peintures_pendant = fenetre.peintures - avant;
        });
        fichiers::Verrou attendu(fichier);
        QString erreur;
        QVERIFY(!attendu.prendre(&erreur));
        QVERIFY(!erreur.isEmpty());
        QVERIFY(ligne_vue);
        QVERIFY(peintures_pendant > 0);
        QCoreApplication::processEvents();
        QVERIFY(!fenetre.findChild<QLabel*>("attente_ecriture"));
        fichiers::regler_delais_verrou({});
    }
};

QTEST_MAIN(tst_attente_ecriture)
#include "tst_attente_ecriture.moc"
