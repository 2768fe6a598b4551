<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>AnnotatingScene</name>
    <message>
        <source>Save Area</source>
        <translation>Save Area</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>DiagramScene2</name>
    <message>
        <source> &lt;&lt;&lt; Please turn to right side and put to the left area!</source>
        <translation> &lt;&lt;&lt; Please turn to right side and put to the left area!</translation>
    </message>
    <message>
        <source>Please turn to reserve side and put to the right area! &gt;&gt;&gt; </source>
        <translation>Please turn to reserve side and put to the right area! &gt;&gt;&gt; </translation>
    </message>
    <message>
        <source>Timer Scanning . . .  Please put the ( </source>
        <translation>Timer Scanning . . .  Please put the ( </translation>
    </message>
    <message>
        <source> ) page!</source>
        <translation> ) page!</translation>
    </message>
</context>
<context>
    <name>DialogAbout</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Copyright (C) KELVARO. All rights reserved.</source>
        <translation>Copyright (C) KELVARO. All rights reserved.</translation>
    </message>
    <message>
        <source>V3.0</source>
        <translation>V3.0</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
</context>
<context>
    <name>HelpTipDlg</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>I Know</source>
        <translation>I Know</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>help text</source>
        <translation>Tip: the panel on the right switches between the live picture, PPT, compare and the other modes. Double-click a picture in the list to draw on it and save it.</translation>
    </message>
</context>
<context>
    <name>ImageListWin</name>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Delete this file</source>
        <translation>Delete this file</translation>
    </message>
    <message>
        <source>Can&apos;t delete the file</source>
        <translation>Can&apos;t delete the file</translation>
    </message>
    <message>
        <source>Delete all selected images ?</source>
        <translation>Delete all selected images ?</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>The name &apos;%1&apos; can&apos;t be used for a file.</source>
        <translation>The name &apos;%1&apos; can&apos;t be used for a file.</translation>
    </message>
    <message>
        <source>Can&apos;t rename &apos;%1&apos; to &apos;%2&apos;.</source>
        <translation>Can&apos;t rename &apos;%1&apos; to &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>New name for &quot;%1&quot;:</source>
        <translation>New name for &quot;%1&quot;:</translation>
    </message>
</context>
<context>
    <name>ImageThumbnail</name>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Unselect All</source>
        <translation>Unselect All</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Delete selected images</source>
        <translation>Delete selected images</translation>
    </message>
    <message>
        <source>Convert to PDF</source>
        <translation>Convert to PDF</translation>
    </message>
    <message>
        <source>Convert to Multil pages PDF</source>
        <translation>Convert to Multil pages PDF</translation>
    </message>
    <message>
        <source>Selected images to PDF</source>
        <translation>Selected images to PDF</translation>
    </message>
    <message>
        <source>Open to Explorer</source>
        <translation>Open to Explorer</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Warnning</source>
        <translation>Warnning</translation>
    </message>
    <message>
        <source>transparent</source>
        <translation>transparent</translation>
    </message>
    <message>
        <source>black</source>
        <translation>black</translation>
    </message>
    <message>
        <source>white</source>
        <translation>white</translation>
    </message>
    <message>
        <source>red</source>
        <translation>red</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>blue</translation>
    </message>
    <message>
        <source>yellow</source>
        <translation>yellow</translation>
    </message>
    <message>
        <source>1 pound</source>
        <translation>1 pound</translation>
    </message>
    <message>
        <source>3 pound</source>
        <translation>3 pound</translation>
    </message>
    <message>
        <source>5 pound</source>
        <translation>5 pound</translation>
    </message>
    <message>
        <source>10 pound</source>
        <translation>10 pound</translation>
    </message>
    <message>
        <source>20 pound</source>
        <translation>20 pound</translation>
    </message>
    <message>
        <source>30 pound</source>
        <translation>30 pound</translation>
    </message>
    <message>
        <source>This camera can not work in high resolution mode.</source>
        <translation>This camera can not work in high resolution mode.</translation>
    </message>
    <message>
        <source>This camera can not work in high speed mode.</source>
        <translation>This camera can not work in high speed mode.</translation>
    </message>
    <message>
        <source>File Name: </source>
        <translation>File Name: </translation>
    </message>
    <message>
        <source>      File Size: </source>
        <translation>      File Size: </translation>
    </message>
    <message>
        <source> Pixels</source>
        <translation> Pixels</translation>
    </message>
    <message>
        <source>No images !</source>
        <translation>No images !</translation>
    </message>
    <message>
        <source>jpeg files(*.jpg);;bmp  files(*.bmp);;png  files(*.png);;tiff files(*.tif)</source>
        <translation>jpeg files(*.jpg);;bmp  files(*.bmp);;png  files(*.png);;tiff files(*.tif)</translation>
    </message>
    <message>
        <source>Fit window</source>
        <translation>Fit window</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>The file could not be written: </source>
        <translation>The file could not be written: </translation>
    </message>
</context>
<context>
    <name>OcrEngine</name>
    <message>
        <source>The picture to recognise is missing.</source>
        <translation>The picture to recognise is missing.</translation>
    </message>
    <message>
        <source>The OCR program &quot;%1&quot; is not installed.</source>
        <translation>The OCR program &quot;%1&quot; is not installed.</translation>
    </message>
    <message>
        <source>The OCR language data for &quot;%1&quot; is not installed.</source>
        <translation>The OCR language data for &quot;%1&quot; is not installed.</translation>
    </message>
    <message>
        <source>The OCR program could not be started.</source>
        <translation>The OCR program could not be started.</translation>
    </message>
    <message>
        <source>Recognition stopped.</source>
        <translation>Recognition stopped.</translation>
    </message>
    <message>
        <source>The OCR program failed: %1</source>
        <translation>The OCR program failed: %1</translation>
    </message>
    <message>
        <source>The text file &quot;%1&quot; could not be written.</source>
        <translation>The text file &quot;%1&quot; could not be written.</translation>
    </message>
</context>
<context>
    <name>OptionDlg</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>PictureNaming</name>
    <message>
        <source>A file name is still being recognised for %1. Please ask again when it has been proposed.</source>
        <translation>A file name is still being recognised for %1. Please ask again when it has been proposed.</translation>
    </message>
    <message>
        <source>%1 is no longer in the list, so it is not renamed.</source>
        <translation>%1 is no longer in the list, so it is not renamed.</translation>
    </message>
</context>
<context>
    <name>SystemSetting</name>
    <message>
        <source>Save picture Format</source>
        <translation>Save picture Format</translation>
    </message>
    <message>
        <source>Save video Format</source>
        <translation>Save video Format</translation>
    </message>
    <message>
        <source>Save Position</source>
        <translation>Save Position</translation>
    </message>
    <message>
        <source>UI Language</source>
        <translation>UI Language</translation>
    </message>
    <message>
        <source>Snaping sound</source>
        <translation>Snaping sound</translation>
    </message>
    <message>
        <source>Redefine</source>
        <translation>Redefine</translation>
    </message>
    <message>
        <source>area</source>
        <translation>area</translation>
    </message>
</context>
<context>
    <name>capture::CameraPropertyDialog</name>
    <message>
        <source>Properties</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>This device reports no controls.</source>
        <translation>This device reports no controls.</translation>
    </message>
</context>
<context>
    <name>picturefile</name>
    <message>
        <source>The picture is too large to open: %1 x %2 pixels (at most %3 million pixels).</source>
        <translation>The picture is too large to open: %1 x %2 pixels (at most %3 million pixels).</translation>
    </message>
    <message>
        <source>The picture&apos;s size cannot be read.</source>
        <translation>The picture&apos;s size cannot be read.</translation>
    </message>
</context>
<context>
    <name>presenter::OcrDlg</name>
    <message>
        <source>Default OCR</source>
        <translation>Default OCR</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Recognizing ... Please wait!</source>
        <translation>Recognizing ... Please wait!</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Microsoft Office OCR</source>
        <translation>Microsoft Office OCR</translation>
    </message>
    <message>
        <source>ABBYY OCR</source>
        <translation>ABBYY OCR</translation>
    </message>
    <message>
        <source>OmniPage OCR</source>
        <translation>OmniPage OCR</translation>
    </message>
</context>
<context>
    <name>rbrowse</name>
    <message>
        <source>&amp;download</source>
        <translation>&amp;download</translation>
    </message>
    <message>
        <source>Download directorys or files</source>
        <translation>Download directorys or files</translation>
    </message>
    <message>
        <source>&amp;open</source>
        <translation>&amp;open</translation>
    </message>
    <message>
        <source>Open directorys or files</source>
        <translation>Open directorys or files</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
</context>
<context>
    <name>recording</name>
    <message>
        <source>a picture does not decode (%1)</source>
        <translation>a picture does not decode (%1)</translation>
    </message>
    <message>
        <source>a picture is damaged</source>
        <translation>a picture is damaged</translation>
    </message>
    <message>
        <source>the file is missing</source>
        <translation>the file is missing</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>it does not open as a video (%1)</source>
        <translation>it does not open as a video (%1)</translation>
    </message>
    <message>
        <source>its streams cannot be read (%1)</source>
        <translation>its streams cannot be read (%1)</translation>
    </message>
    <message>
        <source>it holds no video</source>
        <translation>it holds no video</translation>
    </message>
    <message>
        <source>it has no duration</source>
        <translation>it has no duration</translation>
    </message>
    <message>
        <source>its video has no decoder here</source>
        <translation>its video has no decoder here</translation>
    </message>
    <message>
        <source>its video decoder does not start (%1)</source>
        <translation>its video decoder does not start (%1)</translation>
    </message>
    <message>
        <source>it is cut short (its index reaches beyond its end)</source>
        <translation>it is cut short (its index reaches beyond its end)</translation>
    </message>
    <message>
        <source>the check was stopped</source>
        <translation>the check was stopped</translation>
    </message>
    <message>
        <source>it cannot be read to its end (%1)</source>
        <translation>it cannot be read to its end (%1)</translation>
    </message>
    <message>
        <source>it ends in the middle of a picture</source>
        <translation>it ends in the middle of a picture</translation>
    </message>
    <message>
        <source>it holds no pictures</source>
        <translation>it holds no pictures</translation>
    </message>
    <message>
        <source>its pictures end at %1 s of its %2 s</source>
        <translation>its pictures end at %1 s of its %2 s</translation>
    </message>
</context>
<context>
    <name>recording::ScreenRecording</name>
    <message>
        <source>A recording is already running.</source>
        <translation>A recording is already running.</translation>
    </message>
    <message>
        <source>No area or file to record to.</source>
        <translation>No area or file to record to.</translation>
    </message>
    <message>
        <source>The recorder &quot;%1&quot; was not found.</source>
        <translation>The recorder &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>The screen recorder could not be started.</source>
        <translation>The screen recorder could not be started.</translation>
    </message>
    <message>
        <source>The screen recorder wrote no file.</source>
        <translation>The screen recorder wrote no file.</translation>
    </message>
    <message>
        <source>No sound was recorded.</source>
        <translation>No sound was recorded.</translation>
    </message>
    <message>
        <source>The sound could not be joined to the video.</source>
        <translation>The sound could not be joined to the video.</translation>
    </message>
    <message>
        <source>The screen recorder did not run.</source>
        <translation>The screen recorder did not run.</translation>
    </message>
    <message>
        <source>The screen recorder did not stop.</source>
        <translation>The screen recorder did not stop.</translation>
    </message>
    <message>
        <source>The screen recorder did not stop when asked and was killed.</source>
        <translation>The screen recorder did not stop when asked and was killed.</translation>
    </message>
    <message>
        <source>The screen recorder ended abnormally.</source>
        <translation>The screen recorder ended abnormally.</translation>
    </message>
    <message>
        <source>The screen recorder failed (exit code %1).</source>
        <translation>The screen recorder failed (exit code %1).</translation>
    </message>
    <message>
        <source>The recorder reported: %1</source>
        <translation>The recorder reported: %1</translation>
    </message>
    <message>
        <source>The recording is not a whole video: %1.</source>
        <translation>The recording is not a whole video: %1.</translation>
    </message>
</context>
<context>
    <name>recording::ViewRecorder</name>
    <message>
        <source>Warnning</source>
        <translation>Warnning</translation>
    </message>
    <message>
        <source>Please install &apos;Windows codec pack&apos; first !</source>
        <translation>Please install &apos;Windows codec pack&apos; first !</translation>
    </message>
    <message>
        <source>Saving recorded data ...  Please wait!</source>
        <translation>Saving recorded data ...  Please wait!</translation>
    </message>
</context>
</TS>
