<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>DiagramScene</name>
    <message>
        <source>Initializing video,  please wait ...</source>
        <translation>Initializing video,  please wait ...</translation>
    </message>
</context>
<context>
    <name>ImageListWin</name>
    <message>
        <source> images</source>
        <translation> images</translation>
    </message>
    <message>
        <source>Save Path</source>
        <translation>Save Path</translation>
    </message>
    <message>
        <source>Current Folder</source>
        <translation>Current Folder</translation>
    </message>
    <message>
        <source> images)</source>
        <translation> images)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Save to Picture</source>
        <translation>Save to Picture</translation>
    </message>
    <message>
        <source>Blue Grid</source>
        <translation>Blue Grid</translation>
    </message>
    <message>
        <source>White Grid</source>
        <translation>White Grid</translation>
    </message>
    <message>
        <source>Gray Grid</source>
        <translation>Gray Grid</translation>
    </message>
    <message>
        <source>Dot Grid</source>
        <translation>Dot Grid</translation>
    </message>
    <message>
        <source>The screen could not be read.</source>
        <translation>The screen could not be read.</translation>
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
        <source>Lock Screen</source>
        <translation>Lock Screen</translation>
    </message>
    <message>
        <source>Capture to Picture</source>
        <translation>Capture to Picture</translation>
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
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>The picture has been modified. Do you want to save your changes?</source>
        <translation>The picture has been modified. Do you want to save your changes?</translation>
    </message>
    <message>
        <source>Camera2</source>
        <translation>Camera2</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Color Setting</source>
        <translation>Color Setting</translation>
    </message>
    <message>
        <source>ID Manager</source>
        <translation>ID Manager</translation>
    </message>
    <message>
        <source>H&amp;elp</source>
        <translation>H&amp;elp</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Watermark</translation>
    </message>
    <message>
        <source>Retract</source>
        <translation>Retract</translation>
    </message>
    <message>
        <source>To Multil pages PDF</source>
        <translation>To Multil pages PDF</translation>
    </message>
    <message>
        <source>Scan Settings</source>
        <translation>Scan Settings</translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation>Ctrl+B</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation>Ctrl+I</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Paperlyn</source>
        <translation>Paperlyn</translation>
    </message>
    <message>
        <source>HD</source>
        <translation>HD</translation>
    </message>
    <message>
        <source>HS</source>
        <translation>HS</translation>
    </message>
    <message>
        <source>Another program of the suite is running. Close it and start the scanner again.</source>
        <translation>Another program of the suite is running. Close it and start the scanner again.</translation>
    </message>
    <message>
        <source>Auto Cut</source>
        <translation>Auto Cut</translation>
    </message>
    <message>
        <source>Gray Boost</source>
        <translation>Gray Boost</translation>
    </message>
    <message>
        <source>Color Boost</source>
        <translation>Color Boost</translation>
    </message>
    <message>
        <source>B/W Boost</source>
        <translation>B/W Boost</translation>
    </message>
</context>
<context>
    <name>scanner::DialogAbout</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>V4.0</source>
        <translation>V4.0</translation>
    </message>
</context>
<context>
    <name>scanner::OptionDlg</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Scan Settings</source>
        <translation>Scan Settings</translation>
    </message>
</context>
<context>
    <name>scanner::SystemSetting</name>
    <message>
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>Paper Size</source>
        <translation>Paper Size</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>Full Size</translation>
    </message>
    <message>
        <source>ID Card</source>
        <translation>ID Card</translation>
    </message>
    <message>
        <source>Save Format</source>
        <translation>Save Format</translation>
    </message>
    <message>
        <source>Save Position</source>
        <translation>Save Position</translation>
    </message>
    <message>
        <source>Fax Website</source>
        <translation>Fax Website</translation>
    </message>
    <message>
        <source>Default OCR language</source>
        <translation>Default OCR language</translation>
    </message>
    <message>
        <source>UI Language</source>
        <translation>UI Language</translation>
    </message>
    <message>
        <source>Scan sound</source>
        <translation>Scan sound</translation>
    </message>
    <message>
        <source>Auto Scanning</source>
        <translation>Auto Scanning</translation>
    </message>
    <message>
        <source>You must use the black document mat when auto scanning, and enable the manual exposure will get better effect!</source>
        <translation>You must use the black document mat when auto scanning, and enable the manual exposure will get better effect!</translation>
    </message>
    <message>
        <source>Timer Scanning</source>
        <translation>Timer Scanning</translation>
    </message>
    <message>
        <source>Scanning Pages Number</source>
        <translation>Scanning Pages Number</translation>
    </message>
    <message>
        <source>Timer Interval time(Sec)</source>
        <translation>Timer Interval time(Sec)</translation>
    </message>
    <message>
        <source>File naming rules </source>
        <translation>File naming rules </translation>
    </message>
    <message>
        <source>File name prefix</source>
        <translation>File name prefix</translation>
    </message>
    <message>
        <source>By capture time</source>
        <translation>By capture time</translation>
    </message>
    <message>
        <source>By number</source>
        <translation>By number</translation>
    </message>
    <message>
        <source>By odd number</source>
        <translation>By odd number</translation>
    </message>
    <message>
        <source>By even number</source>
        <translation>By even number</translation>
    </message>
    <message>
        <source>By bar code</source>
        <translation>By bar code</translation>
    </message>
    <message>
        <source>Current number</source>
        <translation>Current number</translation>
    </message>
    <message>
        <source>Auto Process</source>
        <translation>Auto Process</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>Deskew</source>
        <translation>Deskew</translation>
    </message>
    <message>
        <source>Add Watermark</source>
        <translation>Add Watermark</translation>
    </message>
    <message>
        <source>Auto process after Scanning</source>
        <translation>Auto process after Scanning</translation>
    </message>
    <message>
        <source>Scan Quality</source>
        <translation>Scan Quality</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>JPEG Quality</translation>
    </message>
    <message>
        <source>Best Compression</source>
        <translation>Best Compression</translation>
    </message>
    <message>
        <source>Best Quality</source>
        <translation>Best Quality</translation>
    </message>
    <message>
        <source>Camera Resolution</source>
        <translation>Camera Resolution</translation>
    </message>
    <message>
        <source>Redefine</source>
        <translation>Redefine</translation>
    </message>
    <message>
        <source>area</source>
        <translation>area</translation>
    </message>
    <message>
        <source>Remove Frame</source>
        <translation>Remove Frame</translation>
    </message>
    <message>
        <source>Auto Cut</source>
        <translation>Auto Cut</translation>
    </message>
    <message>
        <source>Remove BKG</source>
        <translation>Remove BKG</translation>
    </message>
    <message>
        <source>Color Boost</source>
        <translation>Color Boost</translation>
    </message>
</context>
</TS>
