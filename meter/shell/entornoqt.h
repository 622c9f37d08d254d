#pragma once

class QApplication;

/**
 * \brief Sets Qt up for the meter before its first window: the program's
 * name, its menu entry, Qt's own dialogs (file and colour pickers, standard
 * buttons) in Spanish whatever the system language, and a run that ends
 * only through the program's exit path.
 *
 * No application display name is set: Qt would append it to every window
 * caption ("Casa — Telvora"), and the captions are the program's own.
 * Numbers and dates keep following the user's locale (Spanish where the
 * system sets none, the C locale).
 *
 * Returns whether Qt's Spanish translation was found and loaded.
 */
bool PreparaEntornoQt(QApplication &app);
