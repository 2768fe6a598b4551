<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>MainWindow</name>
    <message>
        <source>KELVARO Visualizer</source>
        <translation>KELVARO Visualizer</translation>
    </message>
    <message>
        <source>Can't find the camera! Or camera invalid!</source>
        <translation>Can't find the camera! Or camera invalid!</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>Warnning</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Item</source>
        <translation>&amp;Item</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Rename</translation>
    </message>
    <message>
        <source>OCR as filename</source>
        <translation>OCR as filename</translation>
    </message>
    <message>
        <source>BCR as filename</source>
        <translation>BCR as filename</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>WhiteBoard Mode</source>
        <translation>WhiteBoard Mode</translation>
    </message>
    <message>
        <source>Picture Mode</source>
        <translation>Picture Mode</translation>
    </message>
    <message>
        <source>Video Mode</source>
        <translation>Video Mode</translation>
    </message>
    <message>
        <source>2Camera</source>
        <translation>2Camera</translation>
    </message>
    <message>
        <source>Two Sided</source>
        <translation>Two Sided</translation>
    </message>
    <message>
        <source>Start Record</source>
        <translation>Start Record</translation>
    </message>
    <message>
        <source>Stop Record</source>
        <translation>Stop Record</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Save to Picture</source>
        <translation>Save to Picture</translation>
    </message>
    <message>
        <source>Bring to &amp;Front</source>
        <translation>Bring to &amp;Front</translation>
    </message>
    <message>
        <source>Send to &amp;Back</source>
        <translation>Send to &amp;Back</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation>A&amp;bout</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>Contraction</source>
        <translation>Contraction</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Remove Frame</source>
        <translation>Remove Frame</translation>
    </message>
    <message>
        <source>Remove BKG1</source>
        <translation>Remove BKG1</translation>
    </message>
    <message>
        <source>Remove BKG2</source>
        <translation>Remove BKG2</translation>
    </message>
    <message>
        <source>Remove BKG3</source>
        <translation>Remove BKG3</translation>
    </message>
    <message>
        <source>Auto Process</source>
        <translation>Auto Process</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Format Convert</source>
        <translation>Format Convert</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Fax to</source>
        <translation>Fax to</translation>
    </message>
    <message>
        <source>Video Set</source>
        <translation>Video Set</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>To PDF</source>
        <translation>To PDF</translation>
    </message>
    <message>
        <source>Color Scan</source>
        <translation>Color Scan</translation>
    </message>
    <message>
        <source>Negat Scan</source>
        <translation>Negat Scan</translation>
    </message>
    <message>
        <source>Gray Scan</source>
        <translation>Gray Scan</translation>
    </message>
    <message>
        <source>B/W Scan</source>
        <translation>B/W Scan</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Mirror H</source>
        <translation>Mirror H</translation>
    </message>
    <message>
        <source>Mirror V</source>
        <translation>Mirror V</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Deskew</source>
        <translation>Deskew</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Turn Right</source>
        <translation>Turn Right</translation>
    </message>
    <message>
        <source>Turn Left</source>
        <translation>Turn Left</translation>
    </message>
    <message>
        <source>Fit View</source>
        <translation>Fit View</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>Full Size</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>Lock Screen</translation>
    </message>
    <message>
        <source>Capture to Picture</source>
        <translation>Capture to Picture</translation>
    </message>
    <message>
        <source>High Speed</source>
        <translation>High Speed</translation>
    </message>
    <message>
        <source>High Definition</source>
        <translation>High Definition</translation>
    </message>
    <message>
        <source>Image List</source>
        <translation>Image List</translation>
    </message>
    <message>
        <source>Capture a Picture</source>
        <translation>Capture a Picture</translation>
    </message>
    <message>
        <source>Local Picture</source>
        <translation>Local Picture</translation>
    </message>
    <message>
        <source>Slidora</source>
        <translation>Slidora</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Pointer type</source>
        <translation>Pointer type</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>toolbar</source>
        <translation>toolbar</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>Text Color</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>Fill Color</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>Line Color</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Line Size</source>
        <translation>Line Size</translation>
    </message>
    <message>
        <source>Erase Size</source>
        <translation>Erase Size</translation>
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
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Rect</source>
        <translation>Rect</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>Manage</source>
        <translation>Manage</translation>
    </message>
    <message>
        <source> Edit </source>
        <translation> Edit </translation>
    </message>
    <message>
        <source>Projection</source>
        <translation>Projection</translation>
    </message>
    <message>
        <source>Switch Camera</source>
        <translation>Switch Camera</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>I Know</source>
        <translation>I Know</translation>
    </message>
</context>
<context>
    <name>DiagramScene</name>
    <message>
        <source>Can't find the camera! Or camera invalid!</source>
        <translation>Can't find the camera! Or camera invalid!</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>Warnning</translation>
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
    <name>DialogAbout</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Copyright (C) KELVARO. All rights reserved.</source>
        <translation>Copyright (C) KELVARO. All rights reserved.</translation>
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
</context>
</TS>
