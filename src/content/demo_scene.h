#pragma once
// The platform demo scene ("demo"): every engine layer at work without the
// game's rules — walls, bouncing balls, labelled boxes on a falling parent,
// and a UI bar with a fill and a button. Run it with `cannonfall --scene demo`.

/// Registers the scene "demo" with the current World.
void RegisterDemoScene();
