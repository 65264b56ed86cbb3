<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>collect_scores</name>
    <message>
        <source>Something&apos;s wrong, probably with the scores.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>command_line</name>
    <message>
        <source>quillrank: %1 Try &apos;quillrank --help&apos;.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; given %2 times; give it once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; needs a path.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;--game-folder&apos; goes with &apos;--screen-png&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;--screen-png&apos; needs a score file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The episode of %1 is not known: its name must end in .CK1, .CK2 or .CK3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Makes and edits the high-score files of Commander Keen 1, 2 and 3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows this help and ends.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows the version and ends.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draws the file&apos;s HIGH SCORES screen as the game shows it into the PNG picture &lt;out.png&gt;, with no display, and prints one line for each place where the game shows the file otherwise than the editors do. The file&apos;s name tells the episode: it must end in .CK1, .CK2 or .CK3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With --screen-png: the folder that holds the game&apos;s EGAHEAD, EGALATCH and LEVEL90 files of the episode; without it, the score file&apos;s folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A score file to open. One whose name ends in .CK1, .CK2 or .CK3 is loaded into that episode&apos;s editor; any other path is put in the load window. With --screen-png, the score file whose screen is drawn.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: quillrank [options] [file]
       quillrank --screen-png &lt;out.png&gt; [--game-folder &lt;dir&gt;] &lt;file&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The value of &apos;%1&apos; cannot be the option &apos;%2&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files given; give at most one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quillrank: cannot open %1: its name is not valid UTF-8
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quillrank: cannot open %1: %2
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quillrank: cannot write %1: its name is not valid UTF-8
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quillrank: cannot write %1: %2
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>controls</name>
    <message>
        <source>%1, row %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>episode_choices</name>
    <message>
        <source>%1 support will be in version 2.0!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>file_replace</name>
    <message>
        <source>The link %1 belongs to the user %2. Quillrank follows a link only when it belongs to you, to the owner of its folder or to root, since another user&apos;s link could lead to any of your files. Nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(the list of them could not be read)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, so it could only be written in place, which Quillrank does only for a file of up to 1 MiB; this one holds %2 bytes. Nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, so it could only be written in place, and its contents could not be read first, to be put back if the write failed: %2. Nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The old contents were put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The old contents could not be put back (%1): the file may be damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, so Quillrank wrote it in place. That failed: %2. %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may not write in the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 is append-only: files may be added to it, but not replaced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is mounted at this path from another place (a bind mount), and a mounted file cannot be replaced by a new one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file has %1 names (hard links), and a new file would have only one of them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file belongs to %1, and in the folder %2 only a file&apos;s owner may replace it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file belongs to %1, and a new file would belong to you</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file&apos;s group %1 is not one of yours, and a new file would have another group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new file could not be given the file&apos;s extended attribute %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new file could not be given the file&apos;s permissions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be replaced by a new one (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may not write in the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>game_files</name>
    <message>
        <source>%1 ends early</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a release this version knows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is too large to be the game&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is missing from %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds the code that marks an error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds a code that is not yet defined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it unpacks to more than it says</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a run goes past the size it gives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it gives latch planes of %1 bytes, not 1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the font lies outside the latch planes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the tiles lie outside the latch planes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it lists only %1 tiles, too few for the parts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has no picture named %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the picture %1 lies outside the latch planes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it unpacks to %1 bytes, not the %2 that %3 gives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it gives a size of %1 bytes, which no map has</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its map of %1 × %2 tiles is too small for the screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its map of %1 × %2 tiles is larger than the size it gives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 shows tile %2, but %3 lists only %4 tiles</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>message_box</name>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>preview_form</name>
    <message>
        <source>Nothing to note: the game shows every row as it is typed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the joystick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the car battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the vacuum cleaner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the everclear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1: %2, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>score %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 cities saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, with %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the game&apos;s folder to see the table as the game draws it</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillrank::about_form</name>
    <message>
        <source>Quillrank (version %1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillrank::completion_model</name>
    <message numerus="yes">
        <source>…and %n more</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillrank::editor_form</name>
    <message>
        <source>Name, row %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Score, row %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High score file path</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillrank::keen2_form</name>
    <message>
        <source>Cities saved, row %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillrank::load_form</name>
    <message>
        <source>High score file path</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillrank::path_completer</name>
    <message>
        <source>Folder and file names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 name offered, Down to choose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 names offered, Down to choose</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillrank::preview_form</name>
    <message>
        <source>The HIGH SCORES screen as the game draws it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The game&apos;s folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the game&apos;s folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture could not be saved:
%1

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The game&apos;s files could not be read: no thread could be started for it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the game&apos;s files in %1…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>screen_model</name>
    <message>
        <source>the joystick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the car battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the vacuum cleaner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the everclear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the byte 0x%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an item picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an arrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an inverted item picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an inverted space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an inverted arrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an inverted %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the game moves the rest of the name to the next line, at a column the game takes from the screen shown before, not known ahead (this picture uses column 0): this part of the name appears elsewhere on the screen, or not at all.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the game moves the rest of the name back to the line&apos;s start, at a column the game takes from the screen shown before, not known ahead (this picture uses column 0): this part of the name appears elsewhere on the screen, or not at all.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the game draws %2 as %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the game shows the score %2 only in part: other text covers it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the game does not show the score %2: the name covers all of it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the last digit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the last %1 digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the game shows only %2 of %3: the name covers the first %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&apos;s name has no end in the file: the game runs it into row %2&apos;s name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&apos;s name has no end in the file: the game runs it on past the file&apos;s end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&apos;s name has no end in its field: the game shows all 13 of its bytes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the game shows %2, but this editor reads the slot as empty; saving will remove it from the game&apos;s screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the game shows %2 cities saved, but this editor keeps only 0 to 8; saving will change it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the score is not a number: this picture leaves it out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the game shows the cities saved, %2, only in part: other text covers them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the name runs past the screen&apos;s right edge: the game draws the rest elsewhere or not at all, and this picture leaves it out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows %1 and %2 are not in score order: the game shows them as they are, but puts a new high score above the first lower score it finds.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>screen_png</name>
    <message>
        <source>This is the score file itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>session_display</name>
    <message>
        <source> Start Quillrank from a desktop session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DISPLAY is not set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the X display &quot;%1&quot; could not be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qt&apos;s X11 platform plugin is not installed (Debian package libqt6gui6)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Wayland display &quot;%1&quot; could not be found (XDG_RUNTIME_DIR is not set)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Wayland display &quot;%1&quot; could not be reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qt&apos;s Wayland platform plugin is not installed (Debian package qt6-wayland)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quillrank: cannot open a window: %1.%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quillrank: cannot open a window on the platform &quot;%1&quot; asked for: %2.%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quillrank: cannot open a window: no graphical display (DISPLAY and WAYLAND_DISPLAY are not set).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>stuff_module</name>
    <message>
        <source>%1 is not a high score file (%2 bytes). Replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has changed since it was loaded, perhaps by the game. Replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be read:
%1

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be saved:
%1

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file was written, but it may not be safely on disk yet:
%1

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data loaded!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data saved!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The path contains a character that no file name can hold.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>system_calls</name>
    <message>
        <source>This is not a regular file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>window_design</name>
    <message>
        <source>NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCORE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High score file saving path:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PARTS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>joystick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>car battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vacuum cleaner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>everclear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CITIES SAVED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;Every high score, exactly as you earned it.&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Made by the Quillrank developers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please read readme.txt!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load existing high score file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file path of high score file to load:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make a new high score file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load an existing high score file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
