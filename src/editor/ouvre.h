#pragma once
#include <QDialog>

struct EtatCommun;

class ouvre : public QDialog {
    Q_OBJECT
public:
    explicit ouvre(EtatCommun& etat, QWidget* parent = nullptr);
};
