#pragma once

#include "util/FileError.h"

#include <QList>

#include <future>

class TProjects;

// Loads the book's categories and projects on a second thread, so that the day planner can
// load meanwhile: the two share nothing, and a large book then starts in the time of its
// larger file. The future gives the failures in the order of the two files.
std::future<QList<TFileError>> LoadBookInBackground(TProjects &book);
