#pragma once

#include <QIcon>

// The program's window icon, from the pictures built into it.
QIcon windowIcon();
