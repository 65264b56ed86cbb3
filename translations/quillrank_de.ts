<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Paste</source>
        <translation>Einf&amp;ügen</translation>
    </message>
</context>
<context>
    <name>collect_scores</name>
    <message>
        <source>Something&apos;s wrong, probably with the scores.</source>
        <translation>Etwas stimmt nicht, wahrscheinlich mit den Punktzahlen.</translation>
    </message>
</context>
<context>
    <name>command_line</name>
    <message>
        <source>quillrank: %1 Try &apos;quillrank --help&apos;.
</source>
        <translation>quillrank: %1 Siehe &apos;quillrank --help&apos;.
</translation>
    </message>
    <message>
        <source>&apos;%1&apos; given %2 times; give it once.</source>
        <translation>&apos;%1&apos; wurde %2-mal angegeben; bitte nur einmal angeben.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; needs a path.</source>
        <translation>&apos;%1&apos; braucht einen Pfad.</translation>
    </message>
    <message>
        <source>&apos;--game-folder&apos; goes with &apos;--screen-png&apos;.</source>
        <translation>&apos;--game-folder&apos; geht nur zusammen mit &apos;--screen-png&apos;.</translation>
    </message>
    <message>
        <source>&apos;--screen-png&apos; needs a score file.</source>
        <translation>&apos;--screen-png&apos; braucht eine Highscore-Datei.</translation>
    </message>
    <message>
        <source>The episode of %1 is not known: its name must end in .CK1, .CK2 or .CK3.</source>
        <translation>Die Episode von %1 ist unbekannt: Der Name muss auf .CK1, .CK2 oder .CK3 enden.</translation>
    </message>
    <message>
        <source>Makes and edits the high-score files of Commander Keen 1, 2 and 3.</source>
        <translation>Erstellt und bearbeitet die Highscore-Dateien von Commander Keen 1, 2 und 3.</translation>
    </message>
    <message>
        <source>Shows this help and ends.</source>
        <translation>Zeigt diese Hilfe und beendet das Programm.</translation>
    </message>
    <message>
        <source>Shows the version and ends.</source>
        <translation>Zeigt die Version und beendet das Programm.</translation>
    </message>
    <message>
        <source>Draws the file&apos;s HIGH SCORES screen as the game shows it into the PNG picture &lt;out.png&gt;, with no display, and prints one line for each place where the game shows the file otherwise than the editors do. The file&apos;s name tells the episode: it must end in .CK1, .CK2 or .CK3.</source>
        <translation>Zeichnet den HIGH-SCORES-Bildschirm der Datei, wie das Spiel ihn zeigt, in das PNG-Bild &lt;out.png&gt;, ohne Bildschirm, und gibt eine Zeile für jede Stelle aus, an der das Spiel die Datei anders zeigt als die Editoren. Der Dateiname bestimmt die Episode: Er muss auf .CK1, .CK2 oder .CK3 enden.</translation>
    </message>
    <message>
        <source>With --screen-png: the folder that holds the game&apos;s EGAHEAD, EGALATCH and LEVEL90 files of the episode; without it, the score file&apos;s folder.</source>
        <translation>Mit --screen-png: der Ordner mit den Dateien EGAHEAD, EGALATCH und LEVEL90 der Episode; ohne diese Angabe der Ordner der Highscore-Datei.</translation>
    </message>
    <message>
        <source>A score file to open. One whose name ends in .CK1, .CK2 or .CK3 is loaded into that episode&apos;s editor; any other path is put in the load window. With --screen-png, the score file whose screen is drawn.</source>
        <translation>Eine zu öffnende Highscore-Datei. Endet ihr Name auf .CK1, .CK2 oder .CK3, wird sie in den Editor dieser Episode geladen; jeder andere Pfad kommt in das Ladefenster. Mit --screen-png die Highscore-Datei, deren Bildschirm gezeichnet wird.</translation>
    </message>
    <message>
        <source>Usage: quillrank [options] [file]
       quillrank --screen-png &lt;out.png&gt; [--game-folder &lt;dir&gt;] &lt;file&gt;</source>
        <translation>Aufruf: quillrank [Optionen] [Datei]
        quillrank --screen-png &lt;out.png&gt; [--game-folder &lt;Ordner&gt;] &lt;Datei&gt;</translation>
    </message>
    <message>
        <source>The value of &apos;%1&apos; cannot be the option &apos;%2&apos;.</source>
        <translation>Der Wert von &apos;%1&apos; kann nicht die Option &apos;%2&apos; sein.</translation>
    </message>
    <message>
        <source>%1 files given; give at most one.</source>
        <translation>%1 Dateien angegeben; höchstens eine ist möglich.</translation>
    </message>
    <message>
        <source>quillrank: cannot open %1: its name is not valid UTF-8
</source>
        <translation>quillrank: %1 kann nicht geöffnet werden: Der Name ist kein gültiges UTF-8
</translation>
    </message>
    <message>
        <source>quillrank: cannot open %1: %2
</source>
        <translation>quillrank: %1 kann nicht geöffnet werden: %2
</translation>
    </message>
    <message>
        <source>quillrank: cannot write %1: its name is not valid UTF-8
</source>
        <translation>quillrank: %1 kann nicht geschrieben werden: Der Name ist kein gültiges UTF-8
</translation>
    </message>
    <message>
        <source>quillrank: cannot write %1: %2
</source>
        <translation>quillrank: %1 kann nicht geschrieben werden: %2
</translation>
    </message>
    <message>
        <source>dir</source>
        <comment>the value of --game-folder</comment>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>file</source>
        <comment>the argument, as in the usage line</comment>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>controls</name>
    <message>
        <source>%1, row %2</source>
        <translation>%1, Zeile %2</translation>
    </message>
</context>
<context>
    <name>disk_wait</name>
    <message>
        <source>The folder %1 does not answer.

Quillrank waits for it. Closing the window ends Quillrank, and the file is left as it is.</source>
        <translation>Der Ordner %1 antwortet nicht.

Quillrank wartet auf ihn. Wird das Fenster geschlossen, endet Quillrank, und die Datei bleibt, wie sie ist.</translation>
    </message>
</context>
<context>
    <name>episode_choices</name>
    <message>
        <source>%1 support will be in version 2.0!</source>
        <translation>Unterstützung für %1 kommt mit Version 2.0!</translation>
    </message>
</context>
<context>
    <name>file_replace</name>
    <message>
        <source>The link %1 belongs to the user %2. Quillrank follows a link only when it belongs to you, to the owner of its folder or to root, since another user&apos;s link could lead to any of your files. Nothing was written.</source>
        <translation>Die Verknüpfung %1 gehört dem Benutzer %2. Quillrank folgt einer Verknüpfung nur, wenn sie Ihnen, dem Eigentümer ihres Ordners oder root gehört, denn die Verknüpfung eines anderen Benutzers könnte zu jeder Ihrer Dateien führen. Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>The file is read-only: its permissions do not let you change it. Nothing was written.</source>
        <translation>Die Datei ist schreibgeschützt: Ihre Berechtigungen erlauben Ihnen nicht, sie zu ändern. Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>(the list of them could not be read)</source>
        <translation>(ihre Liste konnte nicht gelesen werden)</translation>
    </message>
    <message>
        <source>%1, so it could only be written in place, which Quillrank does only for a file of up to 1 MiB; this one holds %2 bytes. Nothing was written.</source>
        <translation>%1, daher könnte sie nur an Ort und Stelle geschrieben werden, was Quillrank nur bei Dateien bis 1 MiB tut; diese enthält %2 Bytes. Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>%1, so it could only be written in place, and its contents could not be read first, to be put back if the write failed: %2. Nothing was written.</source>
        <translation>%1, daher könnte sie nur an Ort und Stelle geschrieben werden, und ihr Inhalt konnte nicht vorher gelesen werden, um ihn wiederherzustellen, falls das Schreiben fehlschlägt: %2. Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>The old contents were put back.</source>
        <translation>Der alte Inhalt wurde wiederhergestellt.</translation>
    </message>
    <message>
        <source>The old contents could not be put back (%1): the file may be damaged.</source>
        <translation>Der alte Inhalt konnte nicht wiederhergestellt werden (%1): Die Datei ist möglicherweise beschädigt.</translation>
    </message>
    <message>
        <source>%1, so Quillrank wrote it in place. That failed: %2. %3</source>
        <translation>%1, daher hat Quillrank sie an Ort und Stelle geschrieben. Das ist fehlgeschlagen: %2. %3</translation>
    </message>
    <message>
        <source>You may not write in the folder %1</source>
        <translation>Sie dürfen im Ordner %1 nicht schreiben</translation>
    </message>
    <message>
        <source>The folder %1 is append-only: files may be added to it, but not replaced</source>
        <translation>Der Ordner %1 erlaubt nur Hinzufügen: Dateien dürfen hinzugefügt, aber nicht ersetzt werden</translation>
    </message>
    <message>
        <source>The file is mounted at this path from another place (a bind mount), and a mounted file cannot be replaced by a new one</source>
        <translation>Die Datei ist unter diesem Pfad von einem anderen Ort eingehängt (ein Bind-Mount), und eine eingehängte Datei kann nicht durch eine neue ersetzt werden</translation>
    </message>
    <message>
        <source>The file has %1 names (hard links), and a new file would have only one of them</source>
        <translation>Die Datei hat %1 Namen (harte Verknüpfungen), und eine neue Datei hätte nur einen davon</translation>
    </message>
    <message>
        <source>The file belongs to %1, and in the folder %2 only a file&apos;s owner may replace it</source>
        <translation>Die Datei gehört %1, und im Ordner %2 darf nur der Eigentümer einer Datei sie ersetzen</translation>
    </message>
    <message>
        <source>The file belongs to %1, and a new file would belong to you</source>
        <translation>Die Datei gehört %1, und eine neue Datei würde Ihnen gehören</translation>
    </message>
    <message>
        <source>The file&apos;s group %1 is not one of yours, and a new file would have another group</source>
        <translation>Die Gruppe %1 der Datei ist keine Ihrer Gruppen, und eine neue Datei hätte eine andere Gruppe</translation>
    </message>
    <message>
        <source>A new file could not be given the file&apos;s extended attribute %1</source>
        <translation>Eine neue Datei konnte das erweiterte Attribut %1 der Datei nicht erhalten</translation>
    </message>
    <message>
        <source>A new file could not be given the file&apos;s permissions</source>
        <translation>Eine neue Datei konnte die Zugriffsrechte der Datei nicht erhalten</translation>
    </message>
    <message>
        <source>The file could not be replaced by a new one (%1)</source>
        <translation>Die Datei konnte nicht durch eine neue ersetzt werden (%1)</translation>
    </message>
    <message>
        <source>You may not write in the folder %1.</source>
        <translation>Sie dürfen im Ordner %1 nicht schreiben.</translation>
    </message>
    <message>
        <source>Windows error %1</source>
        <translation>Windows-Fehler %1</translation>
    </message>
    <message>
        <source>The file is read-only: its Read-only attribute is set. Nothing was written.</source>
        <translation>Die Datei ist schreibgeschützt: Ihr Attribut „Schreibgeschützt“ ist gesetzt. Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>The file is in use by another program, which does not let it be changed. Close it there and save again. Nothing was written.</source>
        <translation>Die Datei wird von einem anderen Programm verwendet, das sie nicht ändern lässt. Schließen Sie sie dort und speichern Sie erneut. Es wurde nichts geschrieben.</translation>
    </message>
</context>
<context>
    <name>game_files</name>
    <message>
        <source>%1 ends early</source>
        <translation>%1 endet vorzeitig</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 ist beschädigt: %2</translation>
    </message>
    <message>
        <source>%1 is not a release this version knows</source>
        <translation>%1 stammt aus einer Ausgabe, die diese Version nicht kennt</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is too large to be the game&apos;s</source>
        <translation>%1 ist zu groß, um die Datei des Spiels zu sein</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>%1 is missing from %2</source>
        <translation>%1 fehlt in %2</translation>
    </message>
    <message>
        <source>it holds the code that marks an error</source>
        <translation>sie enthält den Code, der einen Fehler markiert</translation>
    </message>
    <message>
        <source>it holds a code that is not yet defined</source>
        <translation>sie enthält einen noch nicht definierten Code</translation>
    </message>
    <message>
        <source>it unpacks to more than it says</source>
        <translation>sie entpackt sich zu mehr, als sie angibt</translation>
    </message>
    <message>
        <source>a run goes past the size it gives</source>
        <translation>eine Folge reicht über die angegebene Größe hinaus</translation>
    </message>
    <message>
        <source>it gives latch planes of %1 bytes, not 1 to %2</source>
        <translation>sie gibt Latch-Ebenen von %1 Bytes an, nicht 1 bis %2</translation>
    </message>
    <message>
        <source>the font lies outside the latch planes</source>
        <translation>die Schrift liegt außerhalb der Latch-Ebenen</translation>
    </message>
    <message>
        <source>the tiles lie outside the latch planes</source>
        <translation>die Kacheln liegen außerhalb der Latch-Ebenen</translation>
    </message>
    <message>
        <source>it lists only %1 tiles, too few for the parts</source>
        <translation>sie führt nur %1 Kacheln auf, zu wenige für die Teile</translation>
    </message>
    <message>
        <source>it has no picture named %1</source>
        <translation>sie hat kein Bild namens %1</translation>
    </message>
    <message>
        <source>the picture %1 lies outside the latch planes</source>
        <translation>das Bild %1 liegt außerhalb der Latch-Ebenen</translation>
    </message>
    <message>
        <source>it unpacks to %1 bytes, not the %2 that %3 gives</source>
        <translation>sie entpackt sich zu %1 Bytes, nicht zu den %2, die %3 angibt</translation>
    </message>
    <message>
        <source>it gives a size of %1 bytes, which no map has</source>
        <translation>sie gibt eine Größe von %1 Bytes an, die keine Karte hat</translation>
    </message>
    <message>
        <source>its map of %1 × %2 tiles is too small for the screen</source>
        <translation>ihre Karte aus %1 × %2 Kacheln ist zu klein für den Bildschirm</translation>
    </message>
    <message>
        <source>its map of %1 × %2 tiles is larger than the size it gives</source>
        <translation>ihre Karte aus %1 × %2 Kacheln ist größer als die angegebene Größe</translation>
    </message>
    <message>
        <source>%1 shows tile %2, but %3 lists only %4 tiles</source>
        <translation>%1 zeigt Kachel %2, aber %3 führt nur %4 Kacheln auf</translation>
    </message>
    <message>
        <source>The folder %1 cannot be read: %2</source>
        <translation>Der Ordner %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 in %2 is a folder, not a file</source>
        <translation>%1 in %2 ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>This is the score file itself.</source>
        <translation>Das ist die Highscore-Datei selbst.</translation>
    </message>
    <message>
        <source>This is the game&apos;s file %1, which the picture is drawn from.</source>
        <translation>Das ist die Datei %1 des Spiels, aus der das Bild gezeichnet wird.</translation>
    </message>
    <message>
        <source>In the game&apos;s folder, the names ending in .CK1, .CK2, .CK3 or .EXE are the game&apos;s own files.</source>
        <translation>Im Ordner des Spiels gehören die Namen, die auf .CK1, .CK2, .CK3 oder .EXE enden, den eigenen Dateien des Spiels.</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 gibt es nicht</translation>
    </message>
</context>
<context>
    <name>message_box</name>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
</context>
<context>
    <name>preview_form</name>
    <message>
        <source>Nothing to note: the game shows every row as it is typed.</source>
        <translation>Nichts zu beachten: Das Spiel zeigt jede Zeile so, wie sie eingegeben ist.</translation>
    </message>
    <message>
        <source>the joystick</source>
        <translation>Joystick</translation>
    </message>
    <message>
        <source>the car battery</source>
        <translation>Autobatterie</translation>
    </message>
    <message>
        <source>the vacuum cleaner</source>
        <translation>Staubsauger</translation>
    </message>
    <message>
        <source>the everclear</source>
        <translation>Everclear</translation>
    </message>
    <message>
        <source>Row %1: %2, </source>
        <translation>Zeile %1: %2, </translation>
    </message>
    <message>
        <source>no score</source>
        <translation>keine Punktzahl</translation>
    </message>
    <message>
        <source>score %1</source>
        <translation>Punktzahl %1</translation>
    </message>
    <message>
        <source>, %1 cities saved</source>
        <translation>, %1 Städte gerettet</translation>
    </message>
    <message>
        <source>, with %1</source>
        <translation>, mit %1</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>Show the game&apos;s folder to see the table as the game draws it</source>
        <translation>Geben Sie den Ordner des Spiels an, um die Tabelle so zu sehen, wie das Spiel sie zeichnet</translation>
    </message>
</context>
<context>
    <name>quillrank::about_form</name>
    <message>
        <source>Quillrank (version %1)</source>
        <translation>Quillrank (Version %1)</translation>
    </message>
</context>
<context>
    <name>quillrank::completion_model</name>
    <message numerus="yes">
        <source>…and %n more</source>
        <translation>
            <numerusform>…und %n weiterer</numerusform>
            <numerusform>…und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>quillrank::editor_form</name>
    <message>
        <source>Name, row %1</source>
        <translation>Name, Zeile %1</translation>
    </message>
    <message>
        <source>Score, row %1</source>
        <translation>Punktzahl, Zeile %1</translation>
    </message>
    <message>
        <source>High score file path</source>
        <translation>Pfad der Highscore-Datei</translation>
    </message>
</context>
<context>
    <name>quillrank::keen2_form</name>
    <message>
        <source>Cities saved, row %1</source>
        <translation>Gerettete Städte, Zeile %1</translation>
    </message>
</context>
<context>
    <name>quillrank::load_form</name>
    <message>
        <source>High score file path</source>
        <translation>Pfad der Highscore-Datei</translation>
    </message>
</context>
<context>
    <name>quillrank::path_completer</name>
    <message>
        <source>Folder and file names</source>
        <translation>Ordner- und Dateinamen</translation>
    </message>
    <message>
        <source>1 name offered, Down to choose</source>
        <translation>1 Name angeboten, Pfeil nach unten zum Auswählen</translation>
    </message>
    <message>
        <source>%1 names offered, Down to choose</source>
        <translation>%1 Namen angeboten, Pfeil nach unten zum Auswählen</translation>
    </message>
</context>
<context>
    <name>quillrank::preview_form</name>
    <message>
        <source>The HIGH SCORES screen as the game draws it</source>
        <translation>Der HIGH-SCORES-Bildschirm, wie das Spiel ihn zeichnet</translation>
    </message>
    <message>
        <source>The game&apos;s folder</source>
        <translation>Ordner des Spiels</translation>
    </message>
    <message>
        <source>Choose folder…</source>
        <translation>Ordner wählen…</translation>
    </message>
    <message>
        <source>Choose the game&apos;s folder</source>
        <translation>Ordner des Spiels wählen</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Hinweise</translation>
    </message>
    <message>
        <source>Sort by score</source>
        <translation>Nach Punkten sortieren</translation>
    </message>
    <message>
        <source>The picture could not be saved:
%1

%2</source>
        <translation>Das Bild konnte nicht gespeichert werden:
%1

%2</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>PNG-Bilder (*.png)</translation>
    </message>
    <message>
        <source>The game&apos;s files could not be read: no thread could be started for it.</source>
        <translation>Die Dateien des Spiels konnten nicht gelesen werden: Dafür konnte kein Thread gestartet werden.</translation>
    </message>
    <message>
        <source>Reading the game&apos;s files in %1…</source>
        <translation>Die Dateien des Spiels in %1 werden gelesen…</translation>
    </message>
    <message>
        <source>Picture saved to %1</source>
        <translation>Bild gespeichert unter %1</translation>
    </message>
</context>
<context>
    <name>screen_model</name>
    <message>
        <source>the joystick</source>
        <translation>den Joystick</translation>
    </message>
    <message>
        <source>the car battery</source>
        <translation>die Autobatterie</translation>
    </message>
    <message>
        <source>the vacuum cleaner</source>
        <translation>den Staubsauger</translation>
    </message>
    <message>
        <source>the everclear</source>
        <translation>den Everclear</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>the byte 0x%1</source>
        <translation>das Byte 0x%1</translation>
    </message>
    <message>
        <source>an item picture</source>
        <translation>Gegenstandsbild</translation>
    </message>
    <message>
        <source>an arrow</source>
        <translation>Pfeil</translation>
    </message>
    <message>
        <source>an inverted item picture</source>
        <translation>invertiertes Gegenstandsbild</translation>
    </message>
    <message>
        <source>an inverted space</source>
        <translation>invertiertes Leerzeichen</translation>
    </message>
    <message>
        <source>an inverted arrow</source>
        <translation>invertierten Pfeil</translation>
    </message>
    <message>
        <source>an inverted %1</source>
        <translation>invertiertes %1</translation>
    </message>
    <message>
        <source>%1: the game moves the rest of the name to the next line, at a column the game takes from the screen shown before, not known ahead (this picture uses column 0): this part of the name appears elsewhere on the screen, or not at all.</source>
        <translation>%1: Das Spiel setzt den Rest des Namens in die nächste Zeile, in eine Spalte, die es vom zuvor gezeigten Bildschirm übernimmt und die vorher nicht bekannt ist (dieses Bild nimmt Spalte 0): Dieser Teil des Namens erscheint an anderer Stelle auf dem Bildschirm oder gar nicht.</translation>
    </message>
    <message>
        <source>%1: the game moves the rest of the name back to the line&apos;s start, at a column the game takes from the screen shown before, not known ahead (this picture uses column 0): this part of the name appears elsewhere on the screen, or not at all.</source>
        <translation>%1: Das Spiel setzt den Rest des Namens zurück an den Zeilenanfang, in eine Spalte, die es vom zuvor gezeigten Bildschirm übernimmt und die vorher nicht bekannt ist (dieses Bild nimmt Spalte 0): Dieser Teil des Namens erscheint an anderer Stelle auf dem Bildschirm oder gar nicht.</translation>
    </message>
    <message>
        <source>%1: the game draws %2 as %3.</source>
        <translation>%1: Das Spiel zeichnet %2 als %3.</translation>
    </message>
    <message>
        <source>%1: the game shows the score %2 only in part: other text covers it.</source>
        <translation>%1: Das Spiel zeigt die Punktzahl %2 nur teilweise: Anderer Text verdeckt sie.</translation>
    </message>
    <message>
        <source>%1: the game does not show the score %2: the name covers all of it.</source>
        <translation>%1: Das Spiel zeigt die Punktzahl %2 nicht: Der Name verdeckt sie ganz.</translation>
    </message>
    <message>
        <source>the last digit</source>
        <translation>die letzte Ziffer</translation>
    </message>
    <message>
        <source>the last %1 digits</source>
        <translation>die letzten %1 Ziffern</translation>
    </message>
    <message>
        <source>%1: the game shows only %2 of %3: the name covers the first %4.</source>
        <translation>%1: Das Spiel zeigt nur %2 von %3: Der Name verdeckt die ersten %4.</translation>
    </message>
    <message>
        <source>%1&apos;s name has no end in the file: the game runs it into row %2&apos;s name.</source>
        <translation>%1: Der Name hat in der Datei kein Ende: Das Spiel lässt ihn in den Namen von Zeile %2 übergehen.</translation>
    </message>
    <message>
        <source>%1&apos;s name has no end in the file: the game runs it on past the file&apos;s end.</source>
        <translation>%1: Der Name hat in der Datei kein Ende: Das Spiel führt ihn über das Dateiende hinaus fort.</translation>
    </message>
    <message>
        <source>%1&apos;s name has no end in its field: the game shows all 13 of its bytes.</source>
        <translation>%1: Der Name hat in seinem Feld kein Ende: Das Spiel zeigt alle 13 Bytes.</translation>
    </message>
    <message>
        <source>%1: the game shows %2, but this editor reads the slot as empty; saving will remove it from the game&apos;s screen.</source>
        <translation>%1: Das Spiel zeigt %2, aber dieser Editor liest den Platz als leer; Speichern entfernt dieses Teil vom Bildschirm des Spiels.</translation>
    </message>
    <message>
        <source>%1: the game shows %2 cities saved, but this editor keeps only 0 to 8; saving will change it.</source>
        <translation>%1: Das Spiel zeigt %2 gerettete Städte, aber dieser Editor kennt nur 0 bis 8; Speichern ändert den Wert.</translation>
    </message>
    <message>
        <source>%1: the score is not a number: this picture leaves it out.</source>
        <translation>%1: Die Punktzahl ist keine Zahl: Dieses Bild lässt sie weg.</translation>
    </message>
    <message>
        <source>%1: the game shows the cities saved, %2, only in part: other text covers them.</source>
        <translation>%1: Das Spiel zeigt die geretteten Städte, %2, nur teilweise: Anderer Text verdeckt sie.</translation>
    </message>
    <message>
        <source>%1: the name runs past the screen&apos;s right edge: the game draws the rest elsewhere or not at all, and this picture leaves it out.</source>
        <translation>%1: Der Name reicht über den rechten Bildschirmrand hinaus: Das Spiel zeichnet den Rest an anderer Stelle oder gar nicht, und dieses Bild lässt ihn weg.</translation>
    </message>
    <message>
        <source>Rows %1 and %2 are not in score order: the game shows them as they are, but puts a new high score above the first lower score it finds.</source>
        <translation>Die Zeilen %1 und %2 sind nicht nach Punkten geordnet: Das Spiel zeigt sie, wie sie sind, setzt einen neuen Highscore aber über die erste niedrigere Punktzahl, die es findet.</translation>
    </message>
    <message>
        <source>the joystick</source>
        <comment>what hides letters</comment>
        <translation>Der Joystick</translation>
    </message>
    <message>
        <source>the car battery</source>
        <comment>what hides letters</comment>
        <translation>Die Autobatterie</translation>
    </message>
    <message>
        <source>the vacuum cleaner</source>
        <comment>what hides letters</comment>
        <translation>Der Staubsauger</translation>
    </message>
    <message>
        <source>the everclear</source>
        <comment>what hides letters</comment>
        <translation>Der Everclear</translation>
    </message>
    <message>
        <source>the border</source>
        <comment>what hides letters</comment>
        <translation>Der Rand</translation>
    </message>
    <message>
        <source>%1: %2 hides the last letter of %3.</source>
        <translation>%1: %2 verdeckt den letzten Buchstaben von %3.</translation>
    </message>
    <message>
        <source>%1: %2 hides the last %3 letters of %4.</source>
        <translation>%1: %2 verdeckt die letzten %3 Buchstaben von %4.</translation>
    </message>
    <message>
        <source>%1: %2 hides a letter of %3.</source>
        <translation>%1: %2 verdeckt einen Buchstaben von %3.</translation>
    </message>
    <message>
        <source>%1: %2 hides %3 letters of %4.</source>
        <translation>%1: %2 verdeckt %3 Buchstaben von %4.</translation>
    </message>
    <message>
        <source>No row has a score yet: Save writes nothing until every row has one.</source>
        <translation>Noch keine Zeile hat eine Punktzahl: Speichern schreibt nichts, bis jede Zeile eine hat.</translation>
    </message>
    <message>
        <source>Row %1 has no score: Save writes nothing until it has one.</source>
        <translation>Zeile %1 hat keine Punktzahl: Speichern schreibt nichts, bis sie eine hat.</translation>
    </message>
    <message>
        <source>Rows %1 have no score: Save writes nothing until each has one.</source>
        <translation>Die Zeilen %1 haben keine Punktzahl: Speichern schreibt nichts, bis jede eine hat.</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>%1: saving keeps 12 of the 13 letters of %2.</source>
        <translation>%1: Speichern behält 12 der 13 Buchstaben von %2.</translation>
    </message>
</context>
<context>
    <name>screen_png</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>session_display</name>
    <message>
        <source> Start Quillrank from a desktop session.</source>
        <translation> Starten Sie Quillrank aus einer Desktop-Sitzung.</translation>
    </message>
    <message>
        <source>DISPLAY is not set</source>
        <translation>DISPLAY ist nicht gesetzt</translation>
    </message>
    <message>
        <source>the X display &quot;%1&quot; could not be opened</source>
        <translation>die X-Anzeige „%1“ konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Qt&apos;s X11 platform plugin is not installed (Debian package libqt6gui6)</source>
        <translation>das X11-Plattform-Plugin von Qt ist nicht installiert (Debian-Paket libqt6gui6)</translation>
    </message>
    <message>
        <source>the Wayland display &quot;%1&quot; could not be found (XDG_RUNTIME_DIR is not set)</source>
        <translation>die Wayland-Anzeige „%1“ wurde nicht gefunden (XDG_RUNTIME_DIR ist nicht gesetzt)</translation>
    </message>
    <message>
        <source>the Wayland display &quot;%1&quot; could not be reached</source>
        <translation>die Wayland-Anzeige „%1“ ist nicht erreichbar</translation>
    </message>
    <message>
        <source>Qt&apos;s Wayland platform plugin is not installed (Debian package qt6-wayland)</source>
        <translation>das Wayland-Plattform-Plugin von Qt ist nicht installiert (Debian-Paket qt6-wayland)</translation>
    </message>
    <message>
        <source>, and </source>
        <translation>, und </translation>
    </message>
    <message>
        <source>quillrank: cannot open a window: %1.%2</source>
        <translation>quillrank: Es kann kein Fenster geöffnet werden: %1.%2</translation>
    </message>
    <message>
        <source>quillrank: cannot open a window on the platform &quot;%1&quot; asked for: %2.%3</source>
        <translation>quillrank: Auf der verlangten Plattform „%1“ kann kein Fenster geöffnet werden: %2.%3</translation>
    </message>
    <message>
        <source>quillrank: cannot open a window: no graphical display (DISPLAY and WAYLAND_DISPLAY are not set).</source>
        <translation>quillrank: Es kann kein Fenster geöffnet werden: keine grafische Anzeige (DISPLAY und WAYLAND_DISPLAY sind nicht gesetzt).</translation>
    </message>
</context>
<context>
    <name>stuff_module</name>
    <message>
        <source>%1 is not a high score file (%2 bytes). Replace it?</source>
        <translation>%1 ist keine Highscore-Datei (%2 Bytes). Ersetzen?</translation>
    </message>
    <message>
        <source>%1 has changed since it was loaded, perhaps by the game. Replace it?</source>
        <translation>%1 wurde seit dem Laden geändert, vielleicht vom Spiel. Ersetzen?</translation>
    </message>
    <message>
        <source>The file could not be read:
%1

%2</source>
        <translation>Die Datei konnte nicht gelesen werden:
%1

%2</translation>
    </message>
    <message>
        <source>The file could not be saved:
%1

%2</source>
        <translation>Die Datei konnte nicht gespeichert werden:
%1

%2</translation>
    </message>
    <message>
        <source>The file was written, but it may not be safely on disk yet:
%1

%2</source>
        <translation>Die Datei wurde geschrieben, ist aber möglicherweise noch nicht sicher auf dem Datenträger:
%1

%2</translation>
    </message>
    <message>
        <source>Data loaded!</source>
        <translation>Daten geladen!</translation>
    </message>
    <message>
        <source>Data saved!</source>
        <translation>Daten gespeichert!</translation>
    </message>
    <message>
        <source>The path contains a character that no file name can hold.</source>
        <translation>Der Pfad enthält ein Zeichen, das in keinem Dateinamen stehen kann.</translation>
    </message>
</context>
<context>
    <name>system_calls</name>
    <message>
        <source>This is not a regular file.</source>
        <translation>Das ist keine reguläre Datei.</translation>
    </message>
</context>
<context>
    <name>window_design</name>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>SCORE</source>
        <translation>PUNKTE</translation>
    </message>
    <message>
        <source>High score file saving path:</source>
        <translation>Speicherpfad der Highscore-Datei:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>Hauptfenster</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>PARTS</source>
        <translation>TEILE</translation>
    </message>
    <message>
        <source>joystick</source>
        <translation>Joystick</translation>
    </message>
    <message>
        <source>car battery</source>
        <translation>Autobatterie</translation>
    </message>
    <message>
        <source>vacuum cleaner</source>
        <translation>Staubsauger</translation>
    </message>
    <message>
        <source>everclear</source>
        <translation>Everclear</translation>
    </message>
    <message>
        <source>CITIES SAVED</source>
        <translation>STÄDTE GERETTET</translation>
    </message>
    <message>
        <source>&quot;Every high score, exactly as you earned it.&quot;</source>
        <translation>„Jeder Highscore, genau wie erspielt.“</translation>
    </message>
    <message>
        <source>Made by the Quillrank developers.</source>
        <translation>Von den Quillrank-Entwicklern.</translation>
    </message>
    <message>
        <source>Please read readme.txt!</source>
        <translation>Bitte lesen Sie readme.txt!</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Load existing high score file</source>
        <translation>Vorhandene Highscore-Datei laden</translation>
    </message>
    <message>
        <source>The file path of high score file to load:</source>
        <translation>Pfad der zu ladenden Highscore-Datei:</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Make a new high score file</source>
        <translation>Neue Highscore-Datei erstellen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Load an existing high score file</source>
        <translation>Vorhandene Highscore-Datei laden</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>windows_paths</name>
    <message>
        <source>%1 is a device path (it starts with \\.\ or \\?\), not a file&apos;s path. Nothing was written.</source>
        <translation>%1 ist der Pfad eines Geräts (er beginnt mit \\.\ oder \\?\), nicht der einer Datei. Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>The path %1 has a colon after the drive, which on Windows names a stream hidden in a file (an alternate data stream), not a file. Nothing was written.</source>
        <translation>Der Pfad %1 enthält nach dem Laufwerk einen Doppelpunkt, der unter Windows einen in einer Datei verborgenen Datenstrom (einen alternativen Datenstrom) bezeichnet, keine Datei. Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>%1 is the name of a device on Windows (CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 are, with any ending), not of a file. Nothing was written.</source>
        <translation>%1 ist unter Windows der Name eines Geräts (CON, PRN, AUX, NUL, COM1 bis COM9 und LPT1 bis LPT9 sind es, mit jeder Endung), nicht der einer Datei. Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; ends in a dot or a space, which Windows drops from a name, so another file would be written. Nothing was written.</source>
        <translation>Der Name „%1“ endet auf einen Punkt oder ein Leerzeichen, die Windows von einem Namen weglässt; so würde eine andere Datei geschrieben. Es wurde nichts geschrieben.</translation>
    </message>
</context>
</TS>
