#pragma once
// How deep tables nest in the stories of a storage. A table's anchor may stand in a cell of another table;
// the writers follow such anchors this many tables deep below the story that holds the outermost one: the
// RTF writer keeps one level for each of them besides the main story's, and the text writers play each
// table inside the one around it. An importer keeps the text of tables nested deeper as paragraphs of the
// deepest cell held, never as a table story that no writer would reach.
constexpr int kMaxTableNesting = 23;
