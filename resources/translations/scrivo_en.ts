<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>ColorDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>100</source>
        <translation>100</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gray</translation>
    </message>
    <message>
        <source>B/W</source>
        <translation>B/W</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <source>Rilievo</source>
        <translation>Rilievo</translation>
    </message>
    <message>
        <source>Sharpening</source>
        <translation>Sharpening</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Color Setting</source>
        <translation>Color Setting</translation>
    </message>
</context>
<context>
    <name>DiagramScene</name>
    <message>
        <source>Initializing video,  please wait ...</source>
        <translation>Initializing video,  please wait ...</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>Warnning</translation>
    </message>
    <message>
        <source>No scanner device! Or scanner device invalid!</source>
        <translation>No scanner device! Or scanner device invalid!</translation>
    </message>
    <message>
        <source>Can&apos;t edit !</source>
        <translation>Can&apos;t edit !</translation>
    </message>
    <message>
        <source>Can&apos;t display !</source>
        <translation>Can&apos;t display !</translation>
    </message>
    <message>
        <source>Can&apos;t find the main camera!</source>
        <translation>Can&apos;t find the main camera!</translation>
    </message>
    <message>
        <source>Can&apos;t find the second camera!</source>
        <translation>Can&apos;t find the second camera!</translation>
    </message>
    <message>
        <source>Timer Scanning . . .  Please put the ( %1 / %2 ) page!</source>
        <translation>Timer Scanning . . .  Please put the ( %1 / %2 ) page!</translation>
    </message>
    <message>
        <source>Auto Scanning . . .  Please use the black mat and change the page naturally!</source>
        <translation>Auto Scanning . . .  Please use the black mat and change the page naturally!</translation>
    </message>
    <message>
        <source>Please turn to right side and put to the center area!</source>
        <translation>Please turn to right side and put to the center area!</translation>
    </message>
    <message>
        <source> &lt;&lt;&lt; Please turn to right side and put to the left area!</source>
        <translation> &lt;&lt;&lt; Please turn to right side and put to the left area!</translation>
    </message>
    <message>
        <source>Please turn to reserve side and put to the center area!</source>
        <translation>Please turn to reserve side and put to the center area!</translation>
    </message>
    <message>
        <source>Please turn to reserve side and put to the right area! &gt;&gt;&gt; </source>
        <translation>Please turn to reserve side and put to the right area! &gt;&gt;&gt; </translation>
    </message>
</context>
<context>
    <name>DialogFaPiao</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>PushButton</source>
        <translation>PushButton</translation>
    </message>
</context>
<context>
    <name>DialogIDCard</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>显示所有</source>
        <translation>Show All</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>民族</source>
        <translation>Ethnic Group</translation>
    </message>
    <message>
        <source>出生日期</source>
        <translation>Date of Birth</translation>
    </message>
    <message>
        <source>身份证号</source>
        <translation>ID Number</translation>
    </message>
    <message>
        <source>手机号</source>
        <translation>Mobile Number</translation>
    </message>
    <message>
        <source>会员卡号</source>
        <translation>Member Card Number</translation>
    </message>
    <message>
        <source>推荐人</source>
        <translation>Referrer</translation>
    </message>
    <message>
        <source>家庭关系</source>
        <translation>Family Relation</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>签发机构</source>
        <translation>Issued By</translation>
    </message>
    <message>
        <source>身份证有效期</source>
        <translation>ID Card Valid Period</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>其它</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>读身份证添加</source>
        <translation>Add from ID Card</translation>
    </message>
    <message>
        <source>手动添加</source>
        <translation>Add by Hand</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>ID Manager</source>
        <translation>ID Manager</translation>
    </message>
    <message>
        <source>Create database error</source>
        <translation>Create database error</translation>
    </message>
    <message>
        <source>    姓名    </source>
        <translation>    Name    </translation>
    </message>
    <message>
        <source>The record could not be deleted.</source>
        <translation>The record could not be deleted.</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>不能添加相同身份证号的记录！</source>
        <translation>A record with the same ID number cannot be added!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>添加记录未保存，请先保存或还原！</source>
        <translation>The added record is not saved. Save or restore it first!</translation>
    </message>
    <message>
        <source>确认保存吗？</source>
        <translation>Save the record?</translation>
    </message>
    <message>
        <source>你确认要还原吗？</source>
        <translation>Do you want to restore the records?</translation>
    </message>
    <message>
        <source>你确定删除当前行吗？</source>
        <translation>Delete the current row?</translation>
    </message>
    <message>
        <source>The record could not be saved:</source>
        <translation>The record could not be saved:</translation>
    </message>
    <message>
        <source>No ID card reader is connected.</source>
        <translation>No ID card reader is connected.</translation>
    </message>
    <message>
        <source>The ID register %1 is read-only: its records can be looked at, but saving is not possible.</source>
        <translation>The ID register %1 is read-only: its records can be looked at, but saving is not possible.</translation>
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
    <message>
        <source>%1 fps</source>
        <translation>%1 fps</translation>
    </message>
    <message>
        <source>The page could not be saved:</source>
        <translation>The page could not be saved:</translation>
    </message>
    <message>
        <source>There is no picture to adjust.</source>
        <translation>There is no picture to adjust.</translation>
    </message>
    <message>
        <source>Convert to Multil pages PDF</source>
        <translation>Convert to Multil pages PDF</translation>
    </message>
    <message>
        <source>There is no picture.</source>
        <translation>There is no picture.</translation>
    </message>
    <message>
        <source>The folder cannot be made.</source>
        <translation>The folder cannot be made.</translation>
    </message>
    <message>
        <source>Image was modified! Save the image? </source>
        <translation>Image was modified! Save the image? </translation>
    </message>
    <message>
        <source>Convert to other format</source>
        <translation>Convert to other format</translation>
    </message>
    <message>
        <source>Convert to PDF</source>
        <translation>Convert to PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>The mail could not be handed to a mail program: xdg-email was not found.</source>
        <translation>The mail could not be handed to a mail program: xdg-email was not found.</translation>
    </message>
    <message>
        <source>The fax address is not a web address: </source>
        <translation>The fax address is not a web address: </translation>
    </message>
    <message>
        <source>The fax page could not be opened: </source>
        <translation>The fax page could not be opened: </translation>
    </message>
    <message>
        <source>The picture could not be processed (not enough memory). It is unchanged.</source>
        <translation>The picture could not be processed (not enough memory). It is unchanged.</translation>
    </message>
    <message>
        <source>Ctrl+Shift+I</source>
        <translation>Ctrl+Shift+I</translation>
    </message>
    <message>
        <source>The recording could not be started in %1.</source>
        <translation>The recording could not be started in %1.</translation>
    </message>
    <message>
        <source>The recording failed: %1</source>
        <translation>The recording failed: %1</translation>
    </message>
    <message>
        <source>No mail program took the picture. Set up a mail program on this computer, then try E-Mail again.</source>
        <translation>No mail program took the picture. Set up a mail program on this computer, then try E-Mail again.</translation>
    </message>
    <message>
        <source>The page is kept as it was captured: its processed picture could not be saved:</source>
        <translation>The page is kept as it was captured: its processed picture could not be saved:</translation>
    </message>
</context>
<context>
    <name>QMultiPDF_Dialog</name>
    <message>
        <source>Add Picture</source>
        <translation>Add Picture</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>ReMove</source>
        <translation>ReMove</translation>
    </message>
    <message>
        <source>Convert to PDF</source>
        <translation>Convert to PDF</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>File Name</translation>
    </message>
    <message>
        <source>File Path</source>
        <translation>File Path</translation>
    </message>
    <message>
        <source>Images (*.png *.bmp *.jpg *.jpeg *.tif *.tiff)</source>
        <translation>Images (*.png *.bmp *.jpg *.jpeg *.tif *.tiff)</translation>
    </message>
    <message>
        <source>Do you want to cancel the convertion ?</source>
        <translation>Do you want to cancel the convertion ?</translation>
    </message>
    <message>
        <source>Convertion be canceled !</source>
        <translation>Convertion be canceled !</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Converting ...   </source>
        <translation>Converting ...   </translation>
    </message>
    <message>
        <source>These pictures could not be added:</source>
        <translation>These pictures could not be added:</translation>
    </message>
    <message>
        <source>No picture is checked: no PDF file was written.</source>
        <translation>No picture is checked: no PDF file was written.</translation>
    </message>
    <message>
        <source>No picture could be added: no PDF file was written.</source>
        <translation>No picture could be added: no PDF file was written.</translation>
    </message>
    <message>
        <source>The PDF file could not be written:</source>
        <translation>The PDF file could not be written:</translation>
    </message>
    <message>
        <source>Convertion finished !</source>
        <translation>Convertion finished !</translation>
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
    <name>scanner::OcrDlg</name>
    <message>
        <source>txt</source>
        <translation>txt</translation>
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
        <source>Select OCR language:</source>
        <translation>Select OCR language:</translation>
    </message>
    <message>
        <source>Export file format:</source>
        <translation>Export file format:</translation>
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
        <source>OmniPage OCR</source>
        <translation>OmniPage OCR</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Chinese (Simplified)</source>
        <translation>Chinese (Simplified)</translation>
    </message>
</context>
<context>
    <name>scanner::OcrHandOff</name>
    <message>
        <source>%1 cannot be written.</source>
        <translation>%1 cannot be written.</translation>
    </message>
    <message>
        <source>There is no page to recognise.</source>
        <translation>There is no page to recognise.</translation>
    </message>
    <message>
        <source>The document was not written: %1</source>
        <translation>The document was not written: %1</translation>
    </message>
    <message>
        <source>Please install &apos;Microsoft Office 2003&apos; fully first!</source>
        <translation>Please install &apos;Microsoft Office 2003&apos; fully first!</translation>
    </message>
    <message>
        <source>Please install &apos;ABBYY FineReader&apos; first!</source>
        <translation>Please install &apos;ABBYY FineReader&apos; first!</translation>
    </message>
    <message>
        <source>Please install &apos;Nuaunce OmniPage 18&apos; first!</source>
        <translation>Please install &apos;Nuaunce OmniPage 18&apos; first!</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>Warnning</translation>
    </message>
    <message>
        <source>%1 could not be started.</source>
        <translation>%1 could not be started.</translation>
    </message>
    <message>
        <source>No text was recognised on the page, so no file name is proposed.</source>
        <translation>No text was recognised on the page, so no file name is proposed.</translation>
    </message>
    <message>
        <source>Recognising the text took too long and was ended, so no file name is proposed.</source>
        <translation>Recognising the text took too long and was ended, so no file name is proposed.</translation>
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
<context>
    <name>scanner::qdocxproc</name>
    <message>
        <source>The page layout could not be read.</source>
        <translation>The page layout could not be read.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Please install Office or WPS first!</source>
        <translation>Please install Office or WPS first!</translation>
    </message>
</context>
</TS>
