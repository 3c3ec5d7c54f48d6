#pragma once

// How the process prints its diagnostics. The app's own logging categories ("brivo.store",
// "brivo.backend", ...) are printed without the category prefix Qt's default output puts
// before a named category, so each line reads exactly as the text the code gives; other
// categories keep Qt's format. Called once by each executable's main().
namespace LogOutput {
void install();
}
